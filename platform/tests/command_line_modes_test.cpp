/*
 * Runs ParseCommandLine and CommandLineUsage against two mode tables, one made of switches with
 * values and one of free words. Most tests walk a list of cases, each pairing the words of a
 * command line with the expected mode, values or exact error text. S() puts the system's own
 * prefix before a name, so that most cases serve every system; where the spelling itself matters,
 * literal words are used and cases are added by `_WIN32`. The tables' order is part of what is
 * tested: it settles which of two modes wins and how modes are listed in messages and usage.
 */
#include "platform/command_line_modes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_folder.h"

namespace {

using platform::CommandLineChoice;
using platform::SwitchValue;
using Outcome = CommandLineChoice::Outcome;

// A switch in this system's spelling.
std::string S(std::string_view body) { return platform::SwitchSpelling(body); }

// An installer's modes: one without a switch, flags, values, a mode that is another's flag.
const std::vector<platform::ModeSpec>& Installer() {
    // The order counts. "check" stands before "silent", so giving both reports "silent" as the
    // word that does not fit. "preview" stands before "undo", so giving both chooses the preview
    // with its undo flag. Moving a row changes expected results below.
    static const std::vector<platform::ModeSpec> modes = {
        {"", {{"log", SwitchValue::Text, "FILE"}}, "", false},
        {"check", {}, "", false},
        {"preview", {{"undo", SwitchValue::None, ""}, {"dir", SwitchValue::Text, "FOLDER"}}, "", false},
        {"silent", {{"dir", SwitchValue::Text, "FOLDER"}, {"wait", SwitchValue::Count, "SECONDS"}}, "", false},
        {"undo", {{"dir", SwitchValue::Text, "FOLDER"}}, "", false},
    };
    return modes;
}

// A splitter's modes: free words with and without a switch.
const std::vector<platform::ModeSpec>& Splitter() {
    // The mode without a switch shows its words as optional, "[FILE]", and accepts none; "batch"
    // shows "FILE..." and is a usage error without at least one.
    static const std::vector<platform::ModeSpec> modes = {
        {"", {}, "[FILE]", false},
        {"batch", {}, "FILE...", true},
    };
    return modes;
}

// Names match without regard to case and are stored as the table spells them, while values keep
// their case. A word is split at its first '=', so "DIR=C:\a=b" gives "dir" the value "C:\a=b". A
// flag is stored with an empty value.
TEST(CommandLineModes, ChoosesTheModeAndItsValues) {
    struct Case {
        std::vector<std::string> words;
        std::string mode;
        std::map<std::string, std::string> values;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{S("log=a.log")}, "", {{"log", "a.log"}}},
        {{S("CHECK")}, "check", {}},
        {{S("Silent"), S("DIR=C:\\a=b"), S("wait=0")}, "silent", {{"dir", "C:\\a=b"}, {"wait", "0"}}},
        {{S("dir=x"), S("silent"), S("dir=y")}, "silent", {{"dir", "y"}}},  // anywhere; the last one counts
        {{S("preview"), S("Dir=/tmp/a b")}, "preview", {{"dir", "/tmp/a b"}}},
        {{S("silent"), S("silent")}, "silent", {}},
        // "undo" is a mode of its own and a flag of the preview, which comes first in the table.
        {{S("undo"), S("preview")}, "preview", {{"undo", ""}}},
        {{S("undo"), S("dir=x")}, "undo", {{"dir", "x"}}},
    };
    for (const Case& c : cases) {
        const CommandLineChoice choice = platform::ParseCommandLine(c.words, Installer());
        // Stops at the first failing case and prints the parser's error, since mode and values
        // mean little after a usage error.
        ASSERT_EQ(choice.outcome, Outcome::Mode) << choice.error;
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.values, c.values);
        EXPECT_TRUE(choice.words.empty());
    }
    // The largest count accepted is 2^32 - 1; one more, 4294967296, is among the usage errors
    // below. A value that was not given has no count.
    const CommandLineChoice silent = platform::ParseCommandLine({S("silent"), S("wait=4294967295")}, Installer());
    EXPECT_EQ(silent.Count("wait"), 4294967295u);
    EXPECT_FALSE(silent.Count("dir"));
}

// Help and version win over a mode and even over an unknown switch standing before them. The slash
// forms are written out, not built with S(), because they must work on every system.
TEST(CommandLineModes, HelpAndVersionWinAnywhere) {
    struct Case {
        std::vector<std::string> words;
        Outcome outcome;
    };
    std::vector<Case> cases = {
        {{"/?"}, Outcome::Help},
        {{"/HELP"}, Outcome::Help},
        {{S("silent"), S("bogus"), "/?"}, Outcome::Help},
        {{"/Version"}, Outcome::Version},
        {{S("version"), S("check")}, Outcome::Version},
    };
#ifndef _WIN32
    // Only for systems other than Windows: there the double dash is the system's own spelling,
    // while on Windows "--help" is a usage error, as the next test shows.
    cases.push_back({{"--help"}, Outcome::Help});
    cases.push_back({{"-h"}, Outcome::Help});
    cases.push_back({{"--version"}, Outcome::Version});
#endif
    // Neither table has a row for help or version, so the answers must come from the parser
    // itself, whichever table it is given.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ParseCommandLine(c.words, Installer()).outcome, c.outcome) << c.words.front();
        EXPECT_EQ(platform::ParseCommandLine(c.words, Splitter()).outcome, c.outcome) << c.words.front();
    }
}

// Each usage error names the offending word on one line; the first one met is reported.
TEST(CommandLineModes, UsageErrorsNameTheWord) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // A value must be joined to its switch by '='. In "dir" followed by "C:\App" the error is
    // about the switch, not about the path after it. Names must match in full: "silents" is
    // unknown although "silent" exists, and "silent" without a prefix is just a stray word. When a
    // switch belongs to other modes than the one chosen, the message names those modes in table
    // order.
    std::vector<Case> cases = {
        {{"/S", "/D=C:\\App"}, "unknown switch: /S"},
        {{"/slient"}, "unknown switch: /slient"},
        {{S("silent"), S("bogus"), S("also")}, "unknown switch: " + S("bogus")},
        {{S("silent"), "stray"}, "unexpected word: stray"},
        {{S("silent"), S("dir"), "C:\\App"}, S("dir") + " takes a value: use " + S("dir=FOLDER")},
        {{S("dir"), "C:\\App"}, S("dir") + " takes a value: use " + S("dir=FOLDER")},
        {{S("silent"), S("dir=")}, S("dir=") + " takes a value: use " + S("dir=FOLDER")},
        {{S("silent"), S("wait")}, S("wait") + " takes a value: use " + S("wait=SECONDS")},
        {{S("silent"), S("wait=-1")}, S("wait=-1") + " needs a whole number: use " + S("wait=SECONDS")},
        {{S("silent"), S("wait=1.5")}, S("wait=1.5") + " needs a whole number: use " + S("wait=SECONDS")},
        {{S("silent"), S("wait=4294967296")}, S("wait=4294967296") + " needs a whole number: use " + S("wait=SECONDS")},
        {{S("check=yes")}, S("check=yes") + " takes no value"},
        {{S("preview"), S("undo=1")}, S("undo=1") + " takes no value"},
        {{S("silent"), S("check")}, S("silent") + " cannot be used with " + S("check")},  // the first mode in the table
        {{S("dir=x")}, S("dir=x") + " goes only with " + S("preview") + ", " + S("silent") + " or " + S("undo")},
        {{S("log=x"), S("check")}, S("log=x") + " cannot be used with " + S("check")},
        {{"-x"}, "unknown switch: -x"},
        {{S("silents")}, "unknown switch: " + S("silents")},
        {{"silent"}, "unexpected word: silent"},
    };
#ifdef _WIN32
    // Linux spellings are no switches here; a name the program knows gets its spelling.
    cases.push_back({{"--help"}, "unknown switch: --help (use /help)"});
    // Reading stops at the first wrong word, so "--bogus" goes unmentioned. The hint is added
    // because "silent" is in the table; an unknown name gets none, as the "--bogus" case of the
    // next test shows.
    cases.push_back({{"--silent", "--bogus"}, "unknown switch: --silent (use /silent)"});
    cases.push_back({{"--dir", "C:\\App"}, "unknown switch: --dir (use /dir=FOLDER)"});
#else
    // A single dash before a known name is no switch here either, but earns a hint with the right
    // spelling.
    cases.push_back({{"-dir=x"}, "unknown switch: -dir=x (use --dir=FOLDER)"});
    // The path is taken as a free word and not as a slash switch, and "silent" takes no free
    // words.
    cases.push_back({{"--silent", "/tmp/x"}, "unexpected word: /tmp/x"});
#endif
    for (const Case& c : cases) {
        const CommandLineChoice choice = platform::ParseCommandLine(c.words, Installer());
        EXPECT_EQ(choice.outcome, Outcome::UsageError) << c.error;
        EXPECT_EQ(choice.error, c.error);
    }
}

TEST(CommandLineModes, FreeWordsAndPaths) {
    // A word that names an existing file is a path however it starts (here in the current folder).
    platform_test::TestFolder folder;
    // "-draft2.nc" in the cases below has no such file, so the pair shows that existence alone
    // decides between path and switch.
    platform_test::WriteBytes(folder.Path("-draft.nc"), "x");
    // The current folder belongs to the whole process. It is saved here and put back at the end,
    // or later tests would run inside the test folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());

    struct Case {
        std::vector<std::string> words;
        std::string mode;       // or the usage error
        std::vector<std::string> free;
    };
    // Free words come back as typed and in order. "*.nc" stays a pattern although "-draft.nc" in
    // the current folder matches it, so expanding is left to the caller. The batch switch has to
    // come before its files.
    std::vector<Case> cases = {
        {{"a.nc", "~e01b4l0a"}, "", {"a.nc", "~e01b4l0a"}},
        {{S("BATCH"), "a.nc", "*.nc"}, "batch", {"a.nc", "*.nc"}},
        {{S("batch")}, S("batch") + " needs FILE...", {}},
        {{"a.nc", S("batch")}, S("batch") + " must be the first word", {}},
        {{S("batch"), "--bogus"}, "unknown switch: --bogus", {}},
        {{"-draft.nc"}, "", {"-draft.nc"}},
        {{"-draft2.nc"}, "unknown switch: -draft2.nc", {}},
    };
#ifndef _WIN32
    // A Linux path is no switch, existing or not.
    cases.push_back({{"/home/a/P.NC"}, "", {"/home/a/P.NC"}});
    cases.push_back({{"--batch", "/home/a/*.NC", "/tmp"}, "batch", {"/home/a/*.NC", "/tmp"}});
    // One slash in front and nothing by that name on disk: read as a mistyped switch.
    // "/home/a/P.NC" above, with further slashes, passes as a path without existing.
    cases.push_back({{"/nonexistent-x"}, "unknown switch: /nonexistent-x", {}});
#else
    // On Windows a leading slash makes the word a switch, whatever follows it.
    cases.push_back({{"/home/a/P.NC"}, "unknown switch: /home/a/P.NC", {}});
#endif
    for (const Case& c : cases) {
        const CommandLineChoice choice = platform::ParseCommandLine(c.words, Splitter());
        // If a case that expects a mode ends in a usage error, this comparison fails and prints
        // the error text. EXPECT, not ASSERT, is used throughout the loop, so a failure cannot
        // skip restoring the current folder.
        if (choice.outcome == Outcome::UsageError) {
            EXPECT_EQ(choice.error, c.mode);
        } else {
            EXPECT_EQ(choice.outcome, Outcome::Mode);
            EXPECT_EQ(choice.mode, c.mode) << choice.error;
            EXPECT_EQ(choice.words, c.free);
        }
    }
    std::filesystem::current_path(before);
}

// Compared to the character: the mode without a switch comes first, the others follow in table
// order, and help and version close the list though no table has them. `lead` starts with seven
// blanks, the width of "usage: ", to line up the program names.
TEST(CommandLineModes, UsageOfEveryModeFromTheTable) {
    const std::string usage = platform::CommandLineUsage("inst", Installer());
    const std::string lead = "       inst ";
    EXPECT_EQ(usage, "usage: inst [" + S("log=FILE") + "]\n" +                                //
                         lead + S("check") + "\n" +                                            //
                         lead + S("preview") + " [" + S("undo") + "] [" + S("dir=FOLDER") + "]\n" +  //
                         lead + S("silent") + " [" + S("dir=FOLDER") + "] [" + S("wait=SECONDS") + "]\n" +
                         lead + S("undo") + " [" + S("dir=FOLDER") + "]\n" +  //
                         lead + S("help") + "\n" + lead + S("version") + "\n");
    EXPECT_EQ(platform::CommandLineUsage("split", Splitter()),
              "usage: split [FILE]\n       split " + S("batch") + " FILE...\n       split " + S("help") +
                  "\n       split " + S("version") + "\n");
#ifdef _WIN32
    // S() calls the code under test, so a wrong prefix would cancel out in the cases above. Here
    // the spelling is pinned to a literal.
    EXPECT_EQ(S("dir"), "/dir");
#else
    EXPECT_EQ(S("dir"), "--dir");
#endif
}

}  // namespace
