// The package check: one command file per trap of the format, the package's folders, the report.
#include "moravel/package_check.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "moravel/package_seal.h"
#include "symbolic_link.h"
#include "platform/encoding.h"
#include "platform/path.h"

namespace {

using moravel::CheckPackage;
using moravel::FindingSeverity;
using moravel::PackageCheckResult;
using moravel_test::ScratchFolder;

// A finding the check must make: where ("command.mrv:<line>" or a folder place), its severity,
// and a piece of its text that names what is wrong.
struct Expected {
    std::string where;
    FindingSeverity severity;
    std::string mentions;
};
constexpr FindingSeverity W = FindingSeverity::Warning;
constexpr FindingSeverity E = FindingSeverity::Error;

std::string Where(const moravel::CheckFinding& finding) {
    return finding.line != 0 ? "command.mrv:" + std::to_string(finding.line) : finding.place;
}

// Compares the findings by position, so their order is part of what is tested. Notes in the
// report, such as the one about the seal, are not among the findings and need no entry in the
// expected list.
void ExpectFindings(const PackageCheckResult& result, const std::vector<Expected>& expected) {
    std::string report = moravel::FormatCheckReport(result);
    // This has to be fatal, because the loop indexes the findings by the expected count and would
    // read past their end if fewer came back. It leaves only this helper, though: the calling test
    // goes on, and must check for itself before it indexes the findings.
    ASSERT_EQ(result.findings.size(), expected.size()) << report;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const moravel::CheckFinding& finding = result.findings[i];
        EXPECT_EQ(Where(finding), expected[i].where) << report;
        EXPECT_EQ(finding.severity, expected[i].severity) << report;
        // A piece of the text is enough, so the rest of a message can be reworded without touching
        // the tables.
        EXPECT_NE(finding.text.find(expected[i].mentions), std::string::npos) << report;
    }
}

// A release with a file, a file in a subfolder and an empty folder.
void WriteRelease(const ScratchFolder& package) {
    package.Write("files/App.exe", "app");
    package.Write("files/bin/tool.dll", "tool");
    package.MakeFolder("files/logs");
}

// Ends every line with CR LF, the last one included. Rows about a byte-order mark or Ctrl-Z write
// their bytes out instead.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// One command file and the findings it must give. Each row is checked inside the package that
// WriteRelease makes, so bin\tool.dll exists for it and bin\App.exe does not.
struct CommandFileCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string commandFile;
    // In the order of the report; empty if the file must pass without a finding.
    std::vector<Expected> expected;
};

const std::vector<CommandFileCase> kCommandFileCases = {
    {"CleanWithEveryKeyword",
     Lines({":WIN32", ":END_MESSAGE_OFF", ":DIR", "Software\\Maker\\App", ":CHECK_FILE", "bin\\tool.dll",
            ":VELM_TOOLBAR", ":EMPTY_DIR_LIST_START", "logs", ":EMPTY_DIR_LIST_END", ":REG_ENTRY", "HKEY_CURRENT_USER",
            "Software\\Maker\\App", "Path", "[TARGETDIR]", ":del_start", "bin\\old.dll", ":DEL_END"}),
     {}},
    {"ByteOrderMarkHidesFirstKeyword", "\xEF\xBB\xBF:X64\r\n", {{"command.mrv:1", E, ":X64"}}},
    {"ByteOrderMarkBeforeAnEmptyLine", "\xEF\xBB\xBF\r\n:WIN32\r\n", {{"command.mrv:1", W, "byte-order mark"}}},
    {"CtrlZHidesTheRest", ":WIN32\r\n\x1A\r\n:X64\r\n", {{"command.mrv:2", E, "Ctrl-Z"}}},
    {"ClosingCtrlZ", ":WIN32\r\n\x1A", {}},
    {"UnknownKeyword", Lines({":WIN32", ":CHECKFILE", "App.exe"}), {{"command.mrv:2", E, "':CHECKFILE'"}}},
    {"BlankBeforeColon", Lines({":WIN32", " :END_MESSAGE_OFF"}), {{"command.mrv:2", E, ":END_MESSAGE_OFF is ignored"}}},
    {"KeywordInsideALongerWord",
     Lines({":WIN32", ":DIRECTORY", "Software\\A"}),
     {{"command.mrv:2", W, "counts as :DIR"}}},
    {"TwoKeywordsInOneLine", Lines({":X64 :WIN32"}), {{"command.mrv:1", E, "only :WIN32 counts"}}},
    {"KeywordLineOfTwoReaders", Lines({":WIN32", ":DIR :DEL_START", "Software\\A", ":DEL_END"}),
     {{"command.mrv:2", E, ":DIR to the main reader and :DEL_START to the deletion reader"}}},
    {"KeywordTakenAsDataLine",
     Lines({":DIR", ":WIN32"}),
     {{"command.mrv:2", E, "the registry location of :DIR on line 1, not as :WIN32"}}},
    {"DataLineMissingAtTheEnd",
     Lines({":WIN32", ":DIR", "Software\\A", ":DIR"}),
     {{"command.mrv:4", W, "replaces the one of line 2"}, {"command.mrv:4", E, "the last line"}}},
    {"EmptyDataLine", Lines({":WIN32", ":CHECK_FILE", ""}), {{"command.mrv:3", W, "the check file is empty"}}},
    {"BlockWithoutEndLine", Lines({":WIN32", ":DEL_START", "bin\\old.dll"}), {{"command.mrv:2", W, "no :DEL_END"}}},
    {"LowerCaseEndLine",
     Lines({":WIN32", ":EMPTY_DIR_LIST_START", "logs", ":empty_dir_list_end", ":X64"}),
     {{"command.mrv:2", W, "no :EMPTY_DIR_LIST_END"},
      {"command.mrv:4", E, "does not end the :EMPTY_DIR_LIST_START block of line 2"},
      {"command.mrv:5", E, "a folder to empty in the :EMPTY_DIR_LIST_START block of line 2, not as :X64"}}},
    {"KeywordOfAnotherReaderInADataLine",
     Lines({":WIN32", ":REG_ENTRY", "HKEY_CURRENT_USER", "Software\\A", "Name", ":DEL_START", "old.txt", ":DEL_END"}),
     {{"command.mrv:6", E,
       "the value text of :REG_ENTRY on line 2, and the deletion reader also takes it as :DEL_START"}}},
    {"KeywordOfAnotherReaderInABlockLine",
     Lines({":WIN32", ":DEL_START", ":REG_ENTRY", "HKEY_CURRENT_USER", "Software\\A", "Name", "x", ":DEL_END"}),
     {{"command.mrv:3", E, "the registry reader also takes it as :REG_ENTRY"}}},
    {"StrayEndLine", Lines({":WIN32", ":DEL_END"}), {{"command.mrv:2", W, "outside a :DEL_START block"}}},
    {"RegistryEntryCutShort",
     Lines({":WIN32", ":REG_ENTRY", "HKEY_CURRENT_USER", "Software\\A"}),
     {{"command.mrv:2", E, "cut short"}}},
    {"UnknownAndDoubleRootKeys",
     Lines({":WIN32", ":REG_ENTRY", "hkey_current_user", "A", "N", "V", ":REG_ENTRY", "HKEY_USERS HKEY_CLASSES_ROOT",
            "A", "N", "V"}),
     {{"command.mrv:3", E, "names no root key"}, {"command.mrv:8", W, "HKEY_CLASSES_ROOT counts"}}},
    // The folder text ends with a separator already; only the first, upper-case placeholder counts.
    {"TargetDirFollowedByASeparator",
     Lines({":WIN32", ":REG_ENTRY", "HKEY_CURRENT_USER", "A", "N", "[TARGETDIR]\\bin", ":REG_ENTRY",
            "HKEY_CURRENT_USER", "A", "N", "lib;[TARGETDIR]/x;[TARGETDIR]\\y", ":REG_ENTRY", "HKEY_CURRENT_USER", "A",
            "N", "[TARGETDIR]bin\\;[targetdir]\\x", ":REG_ENTRY", "HKEY_CURRENT_USER", "A", "N", "[TARGETDIR]"}),
     {{"command.mrv:6", W, "a doubled one; write '[TARGETDIR]bin'"},
      {"command.mrv:11", W, "a doubled one; write 'lib;[TARGETDIR]x;[TARGETDIR]\\y'"}}},
    {"NamesThatLeaveTheirFolder",
     Lines({":WIN32", ":CHECK_FILE", "\\App.exe", ":EMPTY_DIR_LIST_START", "..\\logs", "", ":EMPTY_DIR_LIST_END",
            ":DEL_START", "C:\\Windows\\win.ini", "bin\\..\\..\\x", "*.bak", ":DEL_END"}),
     {{"command.mrv:3", E, "leaves the target folder"},
      {"command.mrv:5", E, "leaves the files folder"},
      {"command.mrv:6", W, "empty line"},
      {"command.mrv:9", E, "leaves the target folder"},
      {"command.mrv:10", E, "leaves the target folder"},
      {"command.mrv:11", W, "wildcards"}}},
    {"X64WithWin32",
     Lines({":X64", ":END_MESSAGE_OFF", ":WIN32"}),
     {{"command.mrv:3", E, "both :X64 (line 1) and :WIN32 (line 3)"}}},
    {"CheckFileThePackageDoesNotBring",
     Lines({":WIN32", ":CHECK_FILE", "bin\\App.exe"}),
     {{"command.mrv:3", W, "does not bring the check file 'bin\\App.exe'"}}},
    // Only the value that wins is measured against the package.
    {"CheckFileReplacedByAKeyword",
     Lines({":WIN32", ":CHECK_FILE", "bin\\App.exe", ":CHECK_FILE", ":VELM_TOOLBAR"}),
     {{"command.mrv:4", W, "replaces the one of line 2"},
      {"command.mrv:5", E, "the check file of :CHECK_FILE on line 4"}}},
    {"NamesMeasuredAgainstTheFilesFolder",
     Lines({":WIN32", ":EMPTY_DIR_LIST_START", "cache", ":EMPTY_DIR_LIST_END", ":DEL_START", "bin\\tool.dll",
            ":DEL_END"}),
     {{"command.mrv:3", W, "no folder 'cache'"}, {"command.mrv:6", W, "the run deletes it after the copy"}}},
};

// GoogleTest finds this through the namespace of the type, so it must stay beside the struct.
// Without it, a failed row would be printed as raw bytes.
void PrintTo(const CommandFileCase& c, std::ostream* os) { *os << c.name; }

// Holds no state; it only hands each row to the test through GetParam().
class CommandFileCheck : public ::testing::TestWithParam<CommandFileCase> {};

TEST_P(CommandFileCheck, FindsEachTrapOnItsLine) {
    // The release has to be there for every row: without a files folder the check would add a
    // finding of its own to each.
    ScratchFolder package;
    WriteRelease(package);
    package.Write("command.mrv", GetParam().commandFile);
    const PackageCheckResult result = CheckPackage(package.Path());
    // Tells only that the file is there, so it is true even for rows full of errors.
    EXPECT_TRUE(result.commandFileFound);
    ExpectFindings(result, GetParam().expected);
}

// The lambda makes the row's name the end of the test's name, as in
// Traps/CommandFileCheck.FindsEachTrapOnItsLine/ClosingCtrlZ, so a single row can be picked with a
// filter. Without it the rows would be numbered, and a new row in the middle would shift the
// numbers after it.
INSTANTIATE_TEST_SUITE_P(Traps, CommandFileCheck, ::testing::ValuesIn(kCommandFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The command file ends its lines with a bare line feed here, which must be as good as the CR LF
// of the table.
TEST(PackageCheck, CleanPackageReportsNothing) {
    ScratchFolder package;
    WriteRelease(package);
    package.Write("command.mrv", ":WIN32\n:CHECK_FILE\nApp.exe\n");
    const PackageCheckResult result = CheckPackage(package.Path());
    // The missing seal is a note, which counts neither as a warning nor as an error, so both
    // totals stay 0.
    EXPECT_EQ(moravel::FormatCheckReport(result), "package.sha256: note: the package is not sealed\n0 warnings, 0 errors\n");
}

// WriteRelease is left out on purpose of the third finding: the package has a command file and
// nothing else.
TEST(PackageCheck, ReportListsFindingsInLineOrderThenTheFolders) {
    ScratchFolder package;
    package.Write("command.mrv", ":X64\n:WIN32\n:DIR\n");
    const PackageCheckResult result = CheckPackage(package.Path());
    ExpectFindings(result,
                   {{"command.mrv:2", E, ":X64"}, {"command.mrv:3", E, "last line"}, {"files", E, "no files folder"}});
    const std::string report = moravel::FormatCheckReport(result);
    // 22 is the length of the expected text, and 21 below is that of the last line with its line
    // feed; a changed text needs a changed number. If the report were shorter than 21 characters,
    // the subtraction would wrap around and substr would throw.
    EXPECT_EQ(report.substr(0, 22), "command.mrv:2: error: ");
    EXPECT_NE(report.find("\nfiles: error: the package has no files folder"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.size() - 21), "0 warnings, 3 errors\n");
}

TEST(PackageCheck, WithoutCommandFileOnlyThatIsReported) {
    ScratchFolder package;
    WriteRelease(package);
    const PackageCheckResult result = CheckPackage(package.Path());
    EXPECT_FALSE(result.commandFileFound);
    // The finding has no line number, so it is named by the plain file name.
    ExpectFindings(result, {{"command.mrv", E, "no command file"}});
}

// Lying in NoUpdateFiles is no error by itself: user.ini, which is only there, gives no finding,
// while tool.dll, which the files folder brings as well, gives one.
TEST(PackageCheck, ProtectedFileThatTheCopyOverwritesFirst) {
    ScratchFolder package;
    WriteRelease(package);
    package.Write("command.mrv", ":WIN32\n");
    package.Write("NoUpdateFiles/bin/tool.dll", "user's tool");  // also in files
    package.Write("NoUpdateFiles/conf/user.ini", "defaults");    // only here
    // Places are reported with the platform's separator, although the fixture takes its names with
    // '/'.
    const std::string sep(1, platform::PathSeparator());
    ExpectFindings(CheckPackage(package.Path()),
                   {{"NoUpdateFiles" + sep + "bin" + sep + "tool.dll", E, "the copy overwrites"}});
}

// Where the code page passes bytes unchanged (a UTF-8 or C locale), it is invalid UTF-8 that the
// code page cannot hold; elsewhere every byte may be a character.
TEST(PackageCheck, NamesTheCodePageCannotHold) {
    // One byte is enough to tell the two apart: 0xFF never occurs in valid UTF-8, so getting it
    // back unchanged means that it was passed through without being converted.
    if (platform::AnsiToUtf8("\xFF") != "\xFF") GTEST_SKIP() << "this code page holds the byte 0xFF";
    ScratchFolder package;
    WriteRelease(package);
    package.Write("files/bad\xFF.txt", "x");
    package.Write("files/data/\xC3(/deep.txt", "x");    // reported for the folder only
    package.Write("files/f\xC3\xBC\xC3\x9F.txt", "x");  // valid UTF-8
    package.Write("command.mrv", Lines({":WIN32", ":DEL_START", "old\xFE.dll", ":DEL_END"}));
    const std::string sep(1, platform::PathSeparator());
    // A byte that cannot be held is shown as \x and two hex digits. In the folder's name, 0xC3
    // opens a two-byte character but '(' cannot continue it, so only 0xC3 is escaped and the '('
    // stays. The name with \xC3\xBC and \xC3\x9F consists of whole characters and gives no
    // finding.
    ExpectFindings(CheckPackage(package.Path()),
                   {{"command.mrv:3", E, "'old\\xFE.dll'"},
                    {"files" + sep + "bad\\xFF.txt", E, "code page cannot hold"},
                    {"files" + sep + "data" + sep + "\\xC3(", E, "code page cannot hold"}});
}

// Links are told with where they lead, and never followed: NoUpdateFiles itself a link to a
// folder full of files outside the package lists none of them.
TEST(PackageCheck, LinksAreToldNotFollowed) {
    // The package is the subfolder pkg, not the scratch folder itself, so that "elsewhere" lies
    // outside the package and is still removed with the rest.
    ScratchFolder scratch;
    scratch.Write("elsewhere/big/one.txt", "outside");
    scratch.Write("elsewhere/big/deep/two.txt", "outside");
    scratch.Write("pkg/command.mrv", ":WIN32\n");
    scratch.Write("pkg/files/App.exe", "app");
    const std::string sep(1, platform::PathSeparator());
    std::string why;
    // Makes a link at a name below the scratch folder, with a full path as its target. `folder`
    // must match the target, since Windows keeps links to files and links to folders apart. The
    // reason for a failure ends up in `why`.
    const auto link = [&](const std::string& target, const std::string& name, bool folder) {
        return test_links::MakeSymbolicLink(target, scratch.At(name), folder, why);
    };
    // Only the first link may skip the test. Once one could be made, the system supports links,
    // and a later failure is a real one.
    if (!link(scratch.At("elsewhere/big"), "pkg/NoUpdateFiles", true)) GTEST_SKIP() << "no symbolic links: " << why;
    ASSERT_TRUE(link(scratch.At("elsewhere/big"), "pkg/files/out", true)) << why;
    ASSERT_TRUE(link(scratch.At("pkg/files/App.exe"), "pkg/files/in.exe", false)) << why;
    ASSERT_TRUE(link(scratch.At("pkg/files/gone.txt"), "pkg/files/dead.txt", false)) << why;
    const PackageCheckResult result = CheckPackage(scratch.At("pkg"));
    // A link that stays inside the package is a warning; one that leaves it or leads nowhere is an
    // error. Within files the links come sorted by name (dead.txt, in.exe, out), not in the order
    // they were made.
    ExpectFindings(result, {{"NoUpdateFiles", E, "which leads out of the package"},
                            {"files" + sep + "dead.txt", E, "which leads nowhere"},
                            {"files" + sep + "in.exe", W, "inside the package"},
                            {"files" + sep + "out", E, "which leads out of the package"}});
    // Where it leads, as the system tells it.
    ASSERT_FALSE(result.findings.empty());
    // Only the last name and the closing quote are compared, because the system may spell the
    // folders before it differently.
    EXPECT_NE(result.findings[0].text.find("big'"), std::string::npos) << result.findings[0].text;
}

// Linux: FIFOs, and a name the file layer cannot reach (it takes a backslash for a separator).
#ifndef _WIN32
TEST(PackageCheck, SpecialFilesAndUnreachableNamesAreErrors) {
    ScratchFolder package;
    WriteRelease(package);
    package.Write("command.mrv", ":WIN32\n");
    package.MakeFolder("NoUpdateFiles/conf");
    // Both parent folders must exist by now, as mkfifo creates none. Opening a FIFO for reading
    // waits for a writer, so the check has to tell it by its type; trying to read it would hang
    // this test.
    ASSERT_EQ(mkfifo(package.At("files/bin/pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(package.At("NoUpdateFiles/conf/pipe").c_str(), 0600), 0);
    package.Write("files/back\\slash.txt", "x");
    // The backslash is part of a single file name here, and the name is reported as it stands. It
    // comes before bin/pipe because "ba" sorts before "bi".
    ExpectFindings(CheckPackage(package.Path()), {{"NoUpdateFiles/conf/pipe", E, "a FIFO (named pipe), not a file"},
                                                  {"files/back\\slash.txt", E, "the file layer cannot reach it"},
                                                  {"files/bin/pipe", E, "a FIFO (named pipe), not a file"}});
}
#endif

// A sealed package: every difference from the seal is an error of its own, and the note says how
// many files match.
TEST(PackageCheck, SealedPackageListsEveryDifference) {
    ScratchFolder package;
    WriteRelease(package);
    package.Write("command.mrv", ":WIN32\n");
    // Sealing must come after the last file is written, or the command file would differ from its
    // seal. It covers 3 files: command.mrv, files/App.exe and files/bin/tool.dll; the empty folder
    // logs adds none.
    ASSERT_EQ(moravel::SealPackage(package.Path()).exitCode, 0);
    const PackageCheckResult clean = CheckPackage(package.Path());
    EXPECT_EQ(moravel::FormatCheckReport(clean),
              "package.sha256: note: the package is sealed; 3 files match the seal\n0 warnings, 0 errors\n");

    package.Write("files/App.exe", "damaged");
    std::filesystem::remove(package.At("files/bin/tool.dll"));
    package.Write("files/bin/extra.dll", "extra");
    const std::string sep(1, platform::PathSeparator());
    const PackageCheckResult damaged = CheckPackage(package.Path());
    // One file changed, one added and one removed, each told in its own words. They are sorted by
    // name and not by kind, so the added extra.dll stands between the other two.
    ExpectFindings(damaged, {{"files" + sep + "App.exe", E, "its bytes differ from package.sha256"},
                             {"files" + sep + "bin" + sep + "extra.dll", E, "package.sha256 does not list it"},
                             {"files" + sep + "bin" + sep + "tool.dll", E, "lists it, and the package lacks it"}});
    // Of the 3 sealed files one differs and one is gone, which leaves command.mrv as the only
    // match; the added file does not count. The note says "1 files", without a singular form.
    EXPECT_NE(moravel::FormatCheckReport(damaged).find("\npackage.sha256: note: the package is sealed; 1 files match"),
              std::string::npos);
}

}  // namespace
