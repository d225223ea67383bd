// The command file reader: keyword rules, data lines, the empty-folder block and its containment.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "executor.h"
#include "package_fixture.h"
#include "platform/file_system.h"
#include "symbolic_link.h"

namespace {

using moravel_test::ScratchFolder;
using namespace moravel;

// What a read should leave behind, in the order the table's braces fill it: win32, x64,
// endMessageOff, toolbar, installKeyPath, checkFile. The rows give these by position, so
// reordering the fields would swap flags without a compile error. The defaults are the result for
// a file that sets nothing, which is why such rows end in {}.
struct Expected {
    bool win32 = false;
    bool x64 = false;
    bool endMessageOff = false;
    bool toolbar = false;
    std::string installKeyPath;
    std::string checkFile;
};

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters and digits.
struct ReaderCase {
    const char* name;
    std::string content;  // bytes of command.mrv
    Expected expected;
};

// Has to stand above the table: both are built at start-up in the order they are defined, and one
// row appends to this string.
const std::string kBom = "\xEF\xBB\xBF";

// A line counts as a keyword line only when its first character is a colon, but the keyword may
// then stand anywhere in it, even inside a longer word: ":DIRECTORY" acts as ":DIR". One line sets
// one keyword, chosen by the reader's own order, so ":X64 :WIN32" sets win32 and leaves x64 false.
// The line after ":DIR" or ":CHECK_FILE" is taken as it stands, even if it looks like a keyword;
// when there is none, the value becomes empty.
const std::vector<ReaderCase> kReaderCases = {
    {"EmptyFile", "", {}},
    {"EveryKeyword", ":WIN32\r\n:X64\r\n:END_MESSAGE_OFF\r\n:DIR\r\nSoftware\\Maker\\App\r\n:CHECK_FILE\r\nbin\\app.exe\r\n:VELM_TOOLBAR\r\n",
     {true, true, true, true, "Software\\Maker\\App", "bin\\app.exe"}},
    {"LineFeedsOnly", ":X64\n:DIR\nSoftware\\A\n", {false, true, false, false, "Software\\A", ""}},
    {"LowerCaseKeywordKeepsDataCase", ":dir\r\nSoftware\\Maker\\app\r\n:Check_File\r\nBin\\App.exe\r\n",
     {false, false, false, false, "Software\\Maker\\app", "Bin\\App.exe"}},
    {"KeywordFurtherOnInTheLine", ":options for this package :x64 please\r\n", {false, true, false, false, "", ""}},
    {"KeywordInsideALongerWord", ":DIRECTORY\r\nSoftware\\Trap\r\n", {false, false, false, false, "Software\\Trap", ""}},
    {"BlankBeforeTheColon", " :X64\r\n\t:WIN32\r\n", {}},
    {"NoColonAtTheStart", "X64 :WIN32\r\n", {}},
    {"TableOrderNotLineOrder", ":X64 :WIN32\r\n", {true, false, false, false, "", ""}},
    {"DataLineIsNeverAKeyword", ":DIR\r\n:WIN32\r\n", {false, false, false, false, ":WIN32", ""}},
    {"DataLineNotUpperCased", ":CHECK_FILE\r\n:end_message_off\r\n", {false, false, false, false, "", ":end_message_off"}},
    {"LaterValueWins", ":DIR\r\nFirst\r\n:DIR\r\nSecond\r\n:CHECK_FILE\r\na.txt\r\n:CHECK_FILE\r\nb.txt\r\n",
     {false, false, false, false, "Second", "b.txt"}},
    {"DirOnTheLastLineEmptiesTheValue", ":DIR\r\nFirst\r\n:DIR", {false, false, false, false, "", ""}},
    {"DirOnTheLastLineWithLineEnd", ":DIR\r\nFirst\r\n:DIR\r\n", {false, false, false, false, "", ""}},
    {"LastLineWithoutLineEnd", ":CHECK_FILE\r\nbin\\app.exe", {false, false, false, false, "", "bin\\app.exe"}},
    {"FlagsAreNeverCleared", ":WIN32\r\n:X64\r\nWIN32\r\n:NOT_WIN\r\n", {true, true, false, false, "", ""}},
    {"ByteOrderMarkHidesTheFirstLine", kBom + ":WIN32\r\n:X64\r\n", {false, true, false, false, "", ""}},
    {"EmptyLinesIgnored", "\r\n\r\n:VELM_TOOLBAR\r\n\r\n", {false, false, false, true, "", ""}},
    {"OtherReadersSectionsAreOrdinaryLines",
     ":REG_ENTRY\r\nHKEY_CURRENT_USER\r\nSoftware\\A\r\nName\r\n:X64 value\r\n:DEL_START\r\nold.dll\r\n:DEL_END\r\n",
     {false, true, false, false, "", ""}},
    {"EndLinesOutsideTheirBlocksAreIgnored", ":EMPTY_DIR_LIST_END\r\n:DEL_END\r\n", {}},
    {"EmptyFolderBlockLinesAreNotKeywords",
     ":EMPTY_DIR_LIST_START\r\n:WIN32\r\n:DIR\r\nSoftware\\InBlock\r\n:EMPTY_DIR_LIST_END\r\n:X64\r\n",
     {false, true, false, false, "", ""}},
    {"LowerCaseEndDoesNotCloseTheBlock",
     ":EMPTY_DIR_LIST_START\r\n:empty_dir_list_end\r\n:WIN32\r\n:EMPTY_DIR_LIST_END\r\n:X64\r\n",
     {false, true, false, false, "", ""}},
    {"EndMarkAnywhereInTheLineCloses", ":EMPTY_DIR_LIST_START\r\nsub :EMPTY_DIR_LIST_END\r\n:WIN32\r\n",
     {true, false, false, false, "", ""}},
    {"UnclosedBlockRunsToTheEnd", ":EMPTY_DIR_LIST_START\r\n:WIN32\r\n:X64", {}},
    {"BlockStartOnTheLastLine", ":X64\r\n:Empty_Dir_List_Start", {false, true, false, false, "", ""}},
    {"CheckFileTakesABlockStartAsData", ":CHECK_FILE\r\n:EMPTY_DIR_LIST_START\r\n:WIN32\r\n",
     {true, false, false, false, "", ":EMPTY_DIR_LIST_START"}},
};

class ReaderTable : public testing::TestWithParam<ReaderCase> {};

// Each row gets its own scratch folder and a new CommandFile, so no row can pass on values left by
// another.
TEST_P(ReaderTable, SetsTheMembers) {
    const ReaderCase& c = GetParam();
    ScratchFolder package;
    package.Write("command.mrv", c.content);
    CommandFile dialog;
    // Stops the row when the file cannot be read, since the comparisons below would then only test
    // default values.
    ASSERT_TRUE(ReadCommandFile(CommandFilePath(package.Path()), dialog));
    EXPECT_EQ(dialog.win32Package, c.expected.win32);
    EXPECT_EQ(dialog.x64Package, c.expected.x64);
    EXPECT_EQ(dialog.endMessageOff, c.expected.endMessageOff);
    EXPECT_EQ(dialog.toolbarUpdate, c.expected.toolbar);
    EXPECT_EQ(dialog.installKeyPath, c.expected.installKeyPath);
    EXPECT_EQ(dialog.checkFile, c.expected.checkFile);
}

// Names each test after its row, as in CommandFile/ReaderTable.SetsTheMembers/EmptyFile, so a
// failure points at the row and not at an index.
INSTANTIATE_TEST_SUITE_P(CommandFile, ReaderTable, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// No command.mrv is written into the scratch folder, so the read fails. The values must still be
// reset, or a caller that goes on after the failure would see those of an earlier package.
TEST(CommandFile, MissingFileResetsTheValuesAndFails) {
    ScratchFolder package;
    CommandFile dialog;
    // Filled with values that differ from the defaults; otherwise a reader that left them alone
    // would pass too.
    dialog.win32Package = dialog.x64Package = dialog.endMessageOff = true;
    dialog.installKeyPath = "Software\\Old";
    dialog.checkFile = "old.exe";
    EXPECT_FALSE(ReadCommandFile(CommandFilePath(package.Path()), dialog));
    EXPECT_FALSE(dialog.win32Package);
    EXPECT_FALSE(dialog.x64Package);
    EXPECT_FALSE(dialog.endMessageOff);
    EXPECT_EQ(dialog.installKeyPath, "");
    EXPECT_EQ(dialog.checkFile, "");
}

// The values set by hand stand for an earlier read. The file holds only the toolbar keyword, so a
// win32 flag or key path found afterwards can only be a leftover.
TEST(CommandFile, AReadReplacesTheValuesOfAnEarlierOne) {
    ScratchFolder package;
    package.Write("command.mrv", ":VELM_TOOLBAR\r\n");
    CommandFile dialog;
    dialog.win32Package = true;
    dialog.installKeyPath = "Software\\Old";
    ASSERT_TRUE(ReadCommandFile(CommandFilePath(package.Path()), dialog));
    EXPECT_FALSE(dialog.win32Package);
    EXPECT_EQ(dialog.installKeyPath, "");
    EXPECT_TRUE(dialog.toolbarUpdate);
}

// A package whose files folder holds a few subfolders with plain files and a nested folder.
class EmptyFolderBlock : public testing::Test {
protected:
    // The folder "outside" lies beside "files", where a block line with ".." would lead. The
    // folder "keep" lies inside "logs" to show whether clearing goes down into subfolders.
    void SetUp() override {
        package.Write("files/top.txt", "top");
        package.Write("files/logs/a.log", "a");
        package.Write("files/logs/b.log", "b");
        package.Write("files/logs/keep/c.log", "c");
        package.Write("files/cache/d.tmp", "d");
        package.Write("outside/precious.txt", "mine");
    }
    // Returns the number of failures the block left for the run.
    int Run(const std::string& block) {
        package.Write("command.mrv", ":EMPTY_DIR_LIST_START\r\n" + block);
        // The start mark is already written above, so a caller passes only the folder lines and
        // its own end mark, or leaves the end mark out to test an open block.
        CommandFile file;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(ReadCommandFile(CommandFilePath(package.Path()), file));
        int failures = 0;
        // EmptyPackageFolders does the clearing and returns one action per thing it reports. An
        // action with a failure text adds 1, one with an empty text adds 0.
        for (const PlanAction& action : EmptyPackageFolders(file, package.Path())) failures += !action.failure.empty();
        return failures;
    }
    ScratchFolder package;
};

// Clearing is one level deep: a.log and b.log go, while the folder itself and "keep" with its
// c.log stay.
TEST_F(EmptyFolderBlock, DeletesOnlyThePlainFilesDirectlyInTheFolder) {
    Run("logs\r\n:EMPTY_DIR_LIST_END\r\n");
    EXPECT_FALSE(package.Exists("files/logs/a.log"));
    EXPECT_FALSE(package.Exists("files/logs/b.log"));
    EXPECT_TRUE(package.Exists("files/logs"));
    EXPECT_TRUE(package.Exists("files/logs/keep/c.log"));
    EXPECT_TRUE(package.Exists("files/cache/d.tmp"));
    EXPECT_TRUE(package.Exists("files/top.txt"));
}

// The missing folder comes first, so the two later lines also prove that it does not stop the
// block. Clearing "logs\keep" must leave a.log in the parent folder alone.
TEST_F(EmptyFolderBlock, NestedNamesWithBackslashesAndMissingFolders) {
    Run("does-not-exist\r\nlogs\\keep\r\ncache\r\n:EMPTY_DIR_LIST_END\r\n");
    EXPECT_FALSE(package.Exists("files/logs/keep/c.log"));
    EXPECT_FALSE(package.Exists("files/cache/d.tmp"));
    EXPECT_TRUE(package.Exists("files/logs/a.log"));
}

// The end mark is matched with its case, unlike the keywords. The first line therefore names a
// folder that does not exist, and the block runs on to the end of the file, reaching "cache".
TEST_F(EmptyFolderBlock, LowerCaseEndLineIsAFolderNameAndTheBlockGoesOn) {
    Run(":empty_dir_list_end\r\ncache\r\n");
    EXPECT_FALSE(package.Exists("files/cache/d.tmp"));
    EXPECT_TRUE(package.Exists("files/logs/a.log"));
}

// The end mark comes at once, so the block is empty and "logs" is an ordinary line without a
// colon, which the reader ignores.
TEST_F(EmptyFolderBlock, LinesAfterTheEndAreNotFolderNames) {
    Run(":EMPTY_DIR_LIST_END\r\nlogs\r\n");
    EXPECT_TRUE(package.Exists("files/logs/a.log"));
}

// A file that cannot be deleted is passed over silently: the files listed after it in the same
// folder, and the later block lines, are still handled. The read-only file is the one the folder
// lists first, so a clearing that gave up on it would leave the others.
TEST_F(EmptyFolderBlock, AFileThatCannotBeDeletedIsPassedOver) {
    package.Write("files/logs/c.log", "c");
    // The order of a directory listing is not specified, so the test asks the file system which
    // entry comes first instead of assuming a.log.
    std::filesystem::directory_iterator listing(package.At("files/logs"));
    // Passes over the folder "keep". The end is tested first because an end iterator must not be
    // dereferenced.
    while (listing != std::filesystem::directory_iterator() && listing->is_directory()) {
        ++listing;
    }
    ASSERT_NE(listing, std::filesystem::directory_iterator());
    const std::string locked = listing->path().filename().string();
    ASSERT_TRUE(platform::SetReadOnly(package.At("files/logs/" + locked), true));

    // The locked file is not counted as a failure of the run, so the result is 0 although one file
    // stays.
    EXPECT_EQ(Run("logs\r\ncache\r\n:EMPTY_DIR_LIST_END\r\n"), 0);
    for (const char* name : {"a.log", "b.log", "c.log"}) {
        // Exactly the locked file may remain: if that is b.log, the expected answers for a, b and
        // c are false, true, false.
        EXPECT_EQ(package.Exists(std::string("files/logs/") + name), name == locked) << name;
    }
    EXPECT_FALSE(package.Exists("files/cache/d.tmp"));
}

// The installer runs with administrator rights: a block line never reaches outside the files
// folder, and never stands for the files folder itself.
TEST_F(EmptyFolderBlock, LinesThatLeaveTheFilesFolderAreSkipped) {
    // The empty line, "." and ".\" stand for the files folder itself; the lines with ".." climb
    // out of it, one of them by way of "logs". An absolute path is refused even when it points
    // inside, as the one to "files/cache" does. ".. " and "..." are here because Windows drops
    // trailing dots and blanks from names. The last line is valid.
    Run("\r\n.\r\n.\\\r\n..\r\n..\\outside\r\n../outside\r\nlogs\\..\\..\\outside\r\n" + package.At("outside") +
        "\r\n" + package.At("files/cache") + "\r\n.. \r\n...\r\nlogs\r\n:EMPTY_DIR_LIST_END\r\n");
    // Each file that must survive watches one way out: precious.txt the climbs to "outside",
    // top.txt the lines meaning the files folder, d.tmp the absolute path inside it, and
    // command.mrv a plain "..".
    EXPECT_TRUE(package.Exists("outside/precious.txt"));
    EXPECT_TRUE(package.Exists("files/top.txt"));
    EXPECT_TRUE(package.Exists("files/cache/d.tmp"));
    EXPECT_TRUE(package.Exists("command.mrv"));
    // ... and the lines after them are still handled.
    EXPECT_FALSE(package.Exists("files/logs/a.log"));
}

// A folder link leading out of the files folder is not cleared, and a file link is not deleted
// (it is no file of the package): each counts as a failure. A folder link that stays inside is
// followed.
TEST_F(EmptyFolderBlock, LinksAreNotFollowedOutOfTheFilesFolderNorDeleted) {
    std::string why;
    // Making links can need a special right on Windows, so the test is skipped, not failed, where
    // they cannot be made.
    if (!test_links::MakeSymbolicLink(package.At("outside"), package.At("files/away"), true, why) ||
        !test_links::MakeSymbolicLink(package.At("files/cache"), package.At("files/near"), true, why) ||
        !test_links::MakeSymbolicLink(package.At("outside/precious.txt"), package.At("files/logs/link"), false, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    // The two failures are "away", which leads out, and the file link inside "logs". "near" leads
    // to "cache" within the files folder and adds none.
    EXPECT_EQ(Run("away\r\nlogs\r\nnear\r\n:EMPTY_DIR_LIST_END\r\n"), 2);
    EXPECT_TRUE(package.Exists("outside/precious.txt"));
    EXPECT_TRUE(platform::IsLink(package.At("files/logs/link")));
    // The plain files beside the refused link still go, and d.tmp is deleted through "near", as no
    // line names "cache".
    EXPECT_FALSE(package.Exists("files/logs/a.log"));
    EXPECT_FALSE(package.Exists("files/cache/d.tmp"));
}

}  // namespace
