/*
 * Runs the split on small inputs in scratch folders and compares the output files byte for byte,
 * together with the list of program files shown to the user. Runs that must succeed are mostly
 * rows of SplitCase tables: RunCases applies a row's change to the default settings, passes its
 * input to RunSplit and turns its expected text into disk bytes with OnDisk. Runs that must stop
 * have tests of their own, because RunCases demands a true result and a shown list. Where the
 * user's answers are scripted or the settings are inspected afterwards, the test calls
 * SplitPrograms directly with a RecordingInteraction.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "split_fixture.h"

namespace tesslin {
namespace {

using test::DefaultSettings;
using test::OnDisk;
using test::RunSplit;
using test::ScratchFolder;

// The CR is part of the text, and writing turns the LF into CR LF as well, so on disk this becomes
// "%\r\r\n". Expected texts that contain kFrame therefore have to pass through OnDisk before they
// are compared.
const std::string kFrame = "%\r\n";  // the default text before and after

// Builds the line that the remainder file holds in place of a program that was taken out. %04d
// pads to four characters with the sign counted: 7 gives 0007, -5 gives -005, and 12345 keeps its
// five digits. The line ends in a bare LF, so it too needs OnDisk.
std::string Comment(int number) {
    char text[64];
    std::snprintf(text, sizeof text, "( INSERT PROGRAM NUMBER = %04d )\n", number);
    return text;
}

// Spells out the disk bytes by hand instead of using OnDisk, Comment and kFrame, so a mistake in
// those helpers cannot hide here. Program lines come out with one CR, because CR LF is read as LF
// and written back as CR LF; the frame lines get two, because their own CR is kept.
TEST(SplitProgramsTest, WorkedExample) {
    ScratchFolder folder;
    const std::string input = "%\r\nO0010 (A)\r\nG90\r\nM30\r\nO0020\r\nG91\r\nM30\r\n%\r\n";
    const test::SplitOutcome outcome = RunSplit(folder, input, DefaultSettings());

    EXPECT_TRUE(outcome.result);
    const std::map<std::string, std::string> expected = {
        {"PART_etc.NC",
         "%\r\n( INSERT PROGRAM NUMBER = 0010 )\r\n( INSERT PROGRAM NUMBER = 0020 )\r\n%\r\n"},
        {"PART_O0010.NC", "%\r\r\nO0010 (A)\r\nG90\r\nM30\r\n%\r\r\n"},
        {"PART_O0020.NC", "%\r\r\nO0020\r\nG91\r\nM30\r\n%\r\r\n"},
    };
    EXPECT_EQ(outcome.files, expected);
    EXPECT_TRUE(outcome.interaction.listShown);
    EXPECT_EQ(outcome.listed, (std::vector<std::string>{"PART_O0010.NC", "PART_O0020.NC"}));
    // The input opened at the first attempt, so the user was not asked for a file.
    EXPECT_EQ(outcome.interaction.pickCount, 0);
}

// One row of a table for RunCases: an input, a change to the default settings and what the run
// must leave behind.
struct SplitCase {
    const char* name;
    std::string input;  // bytes of PART.NC
    // Called for each row without a check, and an empty std::function would throw; rows that need
    // no change pass Keep.
    std::function<void(SplitSettings&)> adjust;
    std::map<std::string, std::string> expected;  // output files, as text (each LF is CR LF on disk)
    // Bare file names in the order in which the programs first appear in the input, not sorted. A
    // number that occurs twice is listed once.
    std::vector<std::string> listed;
};

void Keep(SplitSettings&) {}

// Each row gets a new folder, so no output of an earlier row can be appended to or compared. The
// checks are EXPECT, not ASSERT: a failing row is reported under its name and the later rows still
// run.
void RunCases(const std::vector<SplitCase>& cases) {
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        SplitSettings settings = DefaultSettings();
        c.adjust(settings);
        const test::SplitOutcome outcome = RunSplit(folder, c.input, settings);
        EXPECT_TRUE(outcome.result);
        EXPECT_TRUE(outcome.interaction.listShown);
        std::map<std::string, std::string> expected;
        // The split writes in text mode, so the expected text gets the same LF to CR LF change
        // before the byte comparison.
        for (const auto& [name, text] : c.expected) expected[name] = OnDisk(text);
        EXPECT_EQ(outcome.files, expected);
        EXPECT_EQ(outcome.listed, c.listed);
    }
}

// Empty lines are dropped only outside programs: in "\n  \nO1\n\nM30\n\n%\n" the first and the
// last empty line vanish, while the one after O1 stays. The text after is written when a program
// is closed by a code or by the next start line, not when the input just runs out. After a last
// line without line end it follows directly, so "O1\nM30" ends in "M30%". In the Ctrl-Z row the
// escape \x1A stops at the letter O; a hex digit there would become part of it.
TEST(SplitProgramsTest, LinesOutsideAndInsidePrograms) {
    RunCases({
        {"no start line: the remainder is the input without its empty lines", "G1\r\n\r\nG2\n\n", Keep,
         {{"PART_etc.NC", "G1\nG2\n"}}, {}},
        {"empty input: empty remainder, empty list", "", Keep, {{"PART_etc.NC", ""}}, {}},
        {"empty lines dropped outside programs, kept inside; blank lines kept",
         "\n  \nO1\n\nM30\n\n%\n", Keep,
         {{"PART_etc.NC", "  \n" + Comment(1) + "%\n"}, {"PART_O0001.NC", kFrame + "O1\n\nM30\n" + kFrame}},
         {"PART_O0001.NC"}},
        {"a line holding only a CR is not empty", "\r\r\nX\n", Keep, {{"PART_etc.NC", "\r\nX\n"}}, {}},
        {"a start line closes the open program", "O1\nA\nO2\nB\nM30\n", Keep,
         {{"PART_etc.NC", Comment(1) + Comment(2)},
          {"PART_O0001.NC", kFrame + "O1\nA\n" + kFrame},
          {"PART_O0002.NC", kFrame + "O2\nB\nM30\n" + kFrame}},
         {"PART_O0001.NC", "PART_O0002.NC"}},
        {"the input ends inside a program: no text after", "O1\nX\n", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nX\n"}}, {"PART_O0001.NC"}},
        {"a last line without line end", "O1\nX", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nX"}}, {"PART_O0001.NC"}},
        {"a last line without line end that holds the end code", "O1\nM30", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nM30" + kFrame}}, {"PART_O0001.NC"}},
        {"CR LF reads as LF, a lone CR passes", "O1\r\nA\rB\r\nM30\r\n", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nA\rB\nM30\n" + kFrame}},
         {"PART_O0001.NC"}},
        {"Ctrl-Z ends the input", "O1\nM30\n\x1AO2\nM30\n", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nM30\n" + kFrame}}, {"PART_O0001.NC"}},
    });
}

// The number is read after the address as atoi does: blanks are skipped, a sign is accepted,
// reading stops at the first other character, and no digits give 0. With an empty address, a line
// of nothing but blanks starts program 0, and so does an empty line, which is then no longer
// dropped. That row starts program 0 twice, so the second is appended to the same file: two frames
// meet in the middle, and the end lacks its text after because the input runs out.
TEST(SplitProgramsTest, StartLinesAndProgramNumbers) {
    RunCases({
        {"blanks and tabs before the address", "  \tO100\nX\nM30\n", Keep,
         {{"PART_etc.NC", Comment(100)}, {"PART_O0100.NC", kFrame + "  \tO100\nX\nM30\n" + kFrame}},
         {"PART_O0100.NC"}},
        {"the address is case-sensitive", "o100\nM30\n", Keep, {{"PART_etc.NC", "o100\nM30\n"}}, {}},
        {"an address byte inside a line starts nothing", "O1\nG1 O2\nM30\n", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nG1 O2\nM30\n" + kFrame}},
         {"PART_O0001.NC"}},
        {"only the first character of the address counts", "O5\nM30\n",
         [](SplitSettings& s) { s.programAddress = "O1"; },
         {{"PART_etc.NC", Comment(5)}, {"PART_O0005.NC", kFrame + "O5\nM30\n" + kFrame}}, {"PART_O0005.NC"}},
        {"numbers as atoi reads them", "O\nM30\nO12345\nM30\nO-5\nM30\nO 42\nM30\nO+7X\nM30\n", Keep,
         {{"PART_etc.NC", Comment(0) + Comment(12345) + Comment(-5) + Comment(42) + Comment(7)},
          {"PART_O0000.NC", kFrame + "O\nM30\n" + kFrame},
          {"PART_O12345.NC", kFrame + "O12345\nM30\n" + kFrame},
          {"PART_O-005.NC", kFrame + "O-5\nM30\n" + kFrame},
          {"PART_O0042.NC", kFrame + "O 42\nM30\n" + kFrame},
          {"PART_O0007.NC", kFrame + "O+7X\nM30\n" + kFrame}},
         {"PART_O0000.NC", "PART_O12345.NC", "PART_O-005.NC", "PART_O0042.NC", "PART_O0007.NC"}},
        {"another address", "O1\nN20\nM30\n", [](SplitSettings& s) { s.programAddress = "N"; },
         {{"PART_etc.NC", "O1\n" + Comment(20)}, {"PART_O0020.NC", kFrame + "N20\nM30\n" + kFrame}},
         {"PART_O0020.NC"}},
        {"empty address: blank-only and empty lines start program 0", "X\n  \nY\nM30\nZ\n\nW\n",
         [](SplitSettings& s) { s.programAddress.clear(); },
         {{"PART_etc.NC", "X\n" + Comment(0) + "Z\n" + Comment(0)},
          {"PART_O0000.NC", kFrame + "  \nY\nM30\n" + kFrame + kFrame + "\nW\n"}},
         {"PART_O0000.NC"}},
    });
}

// The line that holds a code still belongs to the program; what follows goes to the remainder
// until the next start line. The start line is searched too, so "O100 M30" is a complete program
// of one line. An empty code is found in every line and so ends each program at its start line.
TEST(SplitProgramsTest, CodesEndPrograms) {
    RunCases({
        {"codes match as substrings: M300, a comment, M98 P1000",
         "O1\nM300\nX\nO2\n(M30 IN A COMMENT)\nY\nO3\nM98 P1000\nZ\n", Keep,
         {{"PART_etc.NC", Comment(1) + "X\n" + Comment(2) + "Y\n" + Comment(3) + "Z\n"},
          {"PART_O0001.NC", kFrame + "O1\nM300\n" + kFrame},
          {"PART_O0002.NC", kFrame + "O2\n(M30 IN A COMMENT)\n" + kFrame},
          {"PART_O0003.NC", kFrame + "O3\nM98 P1000\n" + kFrame}},
         {"PART_O0001.NC", "PART_O0002.NC", "PART_O0003.NC"}},
        {"a start line that holds the end code", "O100 M30\nX\n", Keep,
         {{"PART_etc.NC", Comment(100) + "X\n"}, {"PART_O0100.NC", kFrame + "O100 M30\n" + kFrame}},
         {"PART_O0100.NC"}},
        {"codes are case-sensitive", "O1\nm30\nM30\n", Keep,
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\nm30\nM30\n" + kFrame}}, {"PART_O0001.NC"}},
        {"other codes", "O1\nM30\nM99\nX\nO2\nM02\nY\n",
         [](SplitSettings& s) {
             // Both codes are replaced, not added to: the M30 line in O1 is now an ordinary
             // program line, and M99 ends the program.
             s.returnCode = "M99";
             s.endCode = "M02";
         },
         {{"PART_etc.NC", Comment(1) + "X\n" + Comment(2) + "Y\n"},
          {"PART_O0001.NC", kFrame + "O1\nM30\nM99\n" + kFrame},
          {"PART_O0002.NC", kFrame + "O2\nM02\n" + kFrame}},
         {"PART_O0001.NC", "PART_O0002.NC"}},
        {"an empty return code ends every program line", "O1\nA\nB\n",
         [](SplitSettings& s) { s.returnCode.clear(); },
         {{"PART_etc.NC", Comment(1) + "A\nB\n"}, {"PART_O0001.NC", kFrame + "O1\n" + kFrame}}, {"PART_O0001.NC"}},
        {"an empty end code ends every program line", "O1\nA\n", [](SplitSettings& s) { s.endCode.clear(); },
         {{"PART_etc.NC", Comment(1) + "A\n"}, {"PART_O0001.NC", kFrame + "O1\n" + kFrame}}, {"PART_O0001.NC"}},
    });
}

// An LF in a frame text gains a CR whether or not one already stands before it: "BEGIN\r\n"
// becomes "BEGIN\r\r\n", while "END\n" becomes "END\r\n".
TEST(SplitProgramsTest, FrameTextsAreWrittenInTextMode) {
    ScratchFolder folder;
    SplitSettings settings = DefaultSettings();
    settings.textBefore = "%\r\nBEGIN\r\n";
    settings.textAfter = "END\n";
    const test::SplitOutcome outcome = RunSplit(folder, "O1\r\nA\r\nM30\r\n", settings);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.files.at("PART_O0001.NC"), "%\r\r\nBEGIN\r\r\nO1\r\nA\r\nM30\r\nEND\r\n");

    // A second folder keeps the first run's PART_O0001.NC out of this result. Empty frame texts
    // add nothing, not even a line end.
    ScratchFolder bare;
    settings.textBefore.clear();
    settings.textAfter.clear();
    EXPECT_EQ(RunSplit(bare, "O1\nA\nM30\n", settings).files.at("PART_O0001.NC"), "O1\r\nA\r\nM30\r\n");
}

// The input cannot be opened: the user is asked again and again until a file opens or Cancel.
TEST(SplitProgramsTest, UnopenableInputAsksForAnotherFile) {
    ScratchFolder folder;
    const std::string chosen = folder.PathOf("CHOSEN.NC");
    test::WriteBytes(chosen, "O7\nM30\n");

    SplitSettings settings = DefaultSettings();
    settings.inputPath = folder.PathOf("MISSING.NC");
    test::RecordingInteraction interaction;
    // The first answer does not open either, so the user must be asked a second time.
    interaction.answers = {folder.PathOf("ALSO-MISSING.NC"), chosen};
    EXPECT_TRUE(SplitPrograms(settings, interaction));
    EXPECT_EQ(interaction.pickCount, 2);
    // The chosen path is stored back into the caller's settings, and the output names are built
    // from it: CHOSEN_O0007.NC, not MISSING_O0007.NC.
    EXPECT_EQ(settings.inputPath, chosen);
    EXPECT_EQ(interaction.listed, std::vector<std::string>{folder.PathOf("CHOSEN_O0007.NC")});
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"CHOSEN.NC", "CHOSEN_O0007.NC", "CHOSEN_etc.NC"}));
}

// The paths are made by functions because each depends on a scratch folder that exists only inside
// the loop. The quoted path names a file that is there, but the quotes are not stripped, so it
// does not open.
TEST(SplitProgramsTest, CancelCreatesNothing) {
    const std::vector<std::function<std::string(const ScratchFolder&)>> unopenable = {
        [](const ScratchFolder& f) { return f.PathOf("MISSING.NC"); },
        [](const ScratchFolder&) { return std::string(); },
        [](const ScratchFolder& f) { return "\"" + f.PathOf(test::kInputName) + "\""; },
        [](const ScratchFolder& f) { return f.Path(); },  // a folder
    };
    for (const auto& pathOf : unopenable) {
        ScratchFolder folder;
        test::WriteBytes(folder.PathOf(test::kInputName), "O1\nM30\n");
        SplitSettings settings = DefaultSettings();
        settings.inputPath = pathOf(folder);
        SCOPED_TRACE(settings.inputPath);
        // No answers are set, which counts as Cancel: one question, then the run returns false.
        test::RecordingInteraction interaction;
        EXPECT_FALSE(SplitPrograms(settings, interaction));
        EXPECT_EQ(interaction.pickCount, 1);
        EXPECT_FALSE(interaction.listShown);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{test::kInputName});
    }
}

TEST(SplitProgramsTest, InputHeldOpenElsewhereAsksForAnotherFile) {
    ScratchFolder folder;
    test::WriteBytes(folder.PathOf(test::kInputName), "O1\nM30\n");
    // Must stay open until RunSplit returns, since the open handle is what makes the split's own
    // attempt to open the input fail.
    platform::TextFile holder;
    ASSERT_TRUE(holder.OpenForRead(folder.PathOf(test::kInputName)));
    const test::SplitOutcome outcome = RunSplit(folder, "", DefaultSettings(), false);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.interaction.pickCount, 1);
    EXPECT_TRUE(outcome.files.empty());
}

TEST(SplitProgramsTest, RemainderFileThatCannotBeCreatedStopsTheRun) {
    ScratchFolder folder;
    test::MakeFolder(folder.PathOf("PART_etc.NC"));
    const test::SplitOutcome outcome = RunSplit(folder, "O1\nM30\n", DefaultSettings());
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(outcome.interaction.listShown);
    EXPECT_EQ(outcome.files, (std::map<std::string, std::string>{{"PART_etc.NC", "<folder>"}}));
}

// The run stops at the program whose file cannot be created; what was written stays. The paths
// already collected are freed by the engine (the leak checker of the sanitizer build sees it).
TEST(SplitProgramsTest, ProgramFileThatCannotBeCreatedStopsTheRun) {
    ScratchFolder folder;
    test::MakeFolder(folder.PathOf("PART_O0003.NC"));
    const test::SplitOutcome outcome =
        RunSplit(folder, "%\nO1\nA\nO2\nB\nM30\nO3\nC\nM30\nO4\nM30\n", DefaultSettings());
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(outcome.interaction.listShown);
    // The remainder has comments for programs 1 and 2 but none for 3: a program's comment is
    // written only once its file is open. O4 is never reached. O0001 has its text after, because
    // the O2 line closed it.
    const std::map<std::string, std::string> expected = {
        {"PART_etc.NC", OnDisk("%\n" + Comment(1) + Comment(2))},
        {"PART_O0001.NC", OnDisk(kFrame + "O1\nA\n" + kFrame)},
        {"PART_O0002.NC", OnDisk(kFrame + "O2\nB\nM30\n" + kFrame)},
        {"PART_O0003.NC", "<folder>"},
    };
    EXPECT_EQ(outcome.files, expected);
}

// The code must appear unbroken and in the same case: "G0 M300" contains M30, "M3 M0" does not. A
// line end is not needed for a match.
TEST(SplitProgramsTest, LineEndsProgramFindsEitherCode) {
    SplitSettings settings = DefaultSettings();
    EXPECT_TRUE(LineEndsProgram(settings, "M30\n"));
    EXPECT_TRUE(LineEndsProgram(settings, "G0 M300"));
    EXPECT_TRUE(LineEndsProgram(settings, "M98 P1000\n"));
    EXPECT_FALSE(LineEndsProgram(settings, "M3 M0\n"));
    EXPECT_FALSE(LineEndsProgram(settings, "m30\n"));
    // An empty code is found even in an empty line.
    settings.endCode.clear();
    EXPECT_TRUE(LineEndsProgram(settings, ""));
}

}  // namespace
}  // namespace tesslin
