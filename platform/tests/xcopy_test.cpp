// The copy command of the installer started through Process::StartSystemCopy: on Linux the
// layer's own engine, on Windows the system's xcopy (in test prefixes our stand-in).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "test_folder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

// The tests tell two failures apart: kBadCommand where the command is refused or its source is
// missing and the target stays untouched, kCopyFailed where a file could not be copied but others
// were.
constexpr int kCopied = 0;
constexpr int kBadCommand = 4;
constexpr int kCopyFailed = 5;

// Returns the exit code of the copy, or -100 if it could not be started, a value that matches none
// of the codes expected here.
int RunXcopy(const platform::SystemCopy& copy) {
    platform::Process process;
    if (!process.StartSystemCopy(copy)) return -100;
    return process.Wait();
}

// xcopy "SRC\*.*" "DST\*.*" /e/c/q/y/r, as the installer builds it.
platform::SystemCopy TreeCommand(const std::string& source, const std::string& destination,
                                 const std::string& switches = "/e/c/q/y/r") {
    // The separator is added first so that "*.*" selects what is in the folder: "files" becomes
    // "files\*.*", and its content lands directly in the destination, without a level named
    // "files".
    return {platform::WithTrailingSeparator(source) + "*.*", destination, switches};
}

// A modification time long past, the same all through the run.
std::filesystem::file_time_type OldTime() {
    // A static, so the clock is read once and every later call gives the same value to compare
    // with. It lies 24 * 1000 hours, or 1000 days, back and is cut to whole seconds, so a file
    // system that stores no fractions still gives back an equal time.
    static const auto old = std::chrono::floor<std::chrono::seconds>(
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 1000));
    return old;
}

// NativePath turns the test's path with backslashes into one std::filesystem can use on either
// system.
std::filesystem::file_time_type TimeOf(const std::string& path) {
    return std::filesystem::last_write_time(platform::NativePath(path));
}

// Sets up a source tree "files" and a target "App" that overlap in part: bin\app.dll is in both,
// with the target's copy old and read-only, while user.ini is in the target only. The tests change
// the switches, the target or one obstacle and look at what arrives.
class XcopyTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Each parent stands before its children, so no call depends on missing levels being made.
        for (const char* name : {"files", "files\\bin", "files\\bin\\plugins", "files\\empty", "files\\empty\\deeper",
                                 "files\\TOOLBARS", "App", "App\\bin"}) {
            ASSERT_TRUE(platform::CreateFolder(folder_.Path(name)));
        }
        WriteBytes(folder_.Path("files\\readme.txt"), "new readme");
        WriteBytes(folder_.Path("files\\bin\\app.dll"), std::string(200000, 'd'));
        WriteBytes(folder_.Path("files\\bin\\plugins\\p.dll"), "plugin");
        WriteBytes(folder_.Path("files\\TOOLBARS\\BarInfo.txt"), "bars");
        // Set after the content, since writing the file would give it a new time.
        std::filesystem::last_write_time(platform::NativePath(folder_.Path("files\\bin\\app.dll")), OldTime());
        WriteBytes(folder_.Path("App\\bin\\app.dll"), "old dll");
        // Comes after the write, which a read-only file would refuse.
        ASSERT_TRUE(platform::SetReadOnly(folder_.Path("App\\bin\\app.dll"), true));
        WriteBytes(folder_.Path("App\\user.ini"), "kept");
    }
    TestFolder folder_;
};

TEST_F(XcopyTree, CopiesTheTreeOverTheTarget) {
    EXPECT_EQ(RunXcopy(TreeCommand(folder_.Path("files"), folder_.Path("App"))), kCopied);
    EXPECT_EQ(ReadBytes(folder_.Path("App\\readme.txt")), "new readme");
    EXPECT_EQ(ReadBytes(folder_.Path("App\\bin\\app.dll")), std::string(200000, 'd'));  // was read-only
    EXPECT_EQ(ReadBytes(folder_.Path("App\\bin\\plugins\\p.dll")), "plugin");
    EXPECT_EQ(ReadBytes(folder_.Path("App\\TOOLBARS\\BarInfo.txt")), "bars");
    EXPECT_TRUE(platform::IsDirectory(folder_.Path("App\\empty\\deeper")));  // empty folders too
    // This file has no counterpart in the source: the copy adds and replaces, but removes nothing
    // from the target.
    EXPECT_EQ(ReadBytes(folder_.Path("App\\user.ini")), "kept");
    // The copy carries over the source's modification time instead of the time of copying.
    EXPECT_EQ(TimeOf(folder_.Path("App\\bin\\app.dll")), OldTime());
}

// Neither New nor New\Target exists, so the copy has to make both levels before the tree goes in.
TEST_F(XcopyTree, CreatesAMissingTarget) {
    EXPECT_EQ(RunXcopy(TreeCommand(folder_.Path("files"), folder_.Path("New\\Target"))), kCopied);
    EXPECT_EQ(ReadBytes(folder_.Path("New\\Target\\bin\\plugins\\p.dll")), "plugin");
    EXPECT_TRUE(platform::IsDirectory(folder_.Path("New\\Target\\empty\\deeper")));
}

// Without /r the read-only app.dll keeps its old content and the exit code reports it, even though
// the other files were copied.
TEST_F(XcopyTree, ReadOnlyTargetStaysWithoutR) {
    EXPECT_EQ(RunXcopy(TreeCommand(folder_.Path("files"), folder_.Path("App"), "/e/c/q/y")), kCopyFailed);
    EXPECT_EQ(ReadBytes(folder_.Path("App\\bin\\app.dll")), "old dll");
    EXPECT_EQ(ReadBytes(folder_.Path("App\\bin\\plugins\\p.dll")), "plugin");  // /c: the rest is copied
}

TEST_F(XcopyTree, FailedFileIsCountedAndTheRestCopied) {
    // A folder where a file should go cannot be overwritten.
    ASSERT_TRUE(platform::CreateFolder(folder_.Path("App\\readme.txt")));
    // /r does not help here, as the obstacle is a folder and not an attribute. The exit code is
    // the same as for a read-only file.
    EXPECT_EQ(RunXcopy(TreeCommand(folder_.Path("files"), folder_.Path("App"))), kCopyFailed);
    EXPECT_EQ(ReadBytes(folder_.Path("App\\TOOLBARS\\BarInfo.txt")), "bars");
    EXPECT_EQ(ReadBytes(folder_.Path("App\\bin\\plugins\\p.dll")), "plugin");
}

// A missing source folder is a bad command, not a failed copy, and nothing reaches the existing
// target.
TEST_F(XcopyTree, MissingSourceFolder) {
    EXPECT_EQ(RunXcopy(TreeCommand(folder_.Path("nothing"), folder_.Path("App"))), kBadCommand);
    EXPECT_FALSE(platform::PathExists(folder_.Path("App\\readme.txt")));
}

TEST(Xcopy, OneFileIntoItsFolderCreatedWithItsParents) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolder(folder.Path("NoUpdateFiles")));
    ASSERT_TRUE(platform::CreateFolder(folder.Path("NoUpdateFiles\\conf")));
    ASSERT_TRUE(platform::CreateFolder(folder.Path("NoUpdateFiles\\conf\\sub")));
    WriteBytes(folder.Path("NoUpdateFiles\\conf\\user.ini"), "defaults");
    WriteBytes(folder.Path("NoUpdateFiles\\conf\\other.ini"), "other");
    WriteBytes(folder.Path("NoUpdateFiles\\conf\\sub\\user.ini"), "nested");
    // Follows the writes, so that the old time is still there when the copy starts.
    std::filesystem::last_write_time(platform::NativePath(folder.Path("NoUpdateFiles\\conf\\user.ini")), OldTime());

    EXPECT_EQ(RunXcopy({folder.Path("NoUpdateFiles\\conf\\user.ini"), folder.Path("App\\deep\\conf"), "/i/e/c/q/y/r"}),
              kCopied);
    EXPECT_EQ(ReadBytes(folder.Path("App\\deep\\conf\\user.ini")), "defaults");
    EXPECT_EQ(TimeOf(folder.Path("App\\deep\\conf\\user.ini")), OldTime());
    // Only the named file: neither its neighbours nor files of the same name further down.
    EXPECT_FALSE(platform::PathExists(folder.Path("App\\deep\\conf\\other.ini")));
    // The source's sub holds a user.ini too, which /e would bring along if the name were searched
    // for through the whole tree.
    EXPECT_FALSE(platform::PathExists(folder.Path("App\\deep\\conf\\sub")));
}

// With no source file the target folder must not be created either, although /i is given.
TEST(Xcopy, MissingSourceFile) {
    TestFolder folder;
    EXPECT_EQ(RunXcopy({folder.Path("absent.ini"), folder.Path("App"), "/i/e/c/q/y/r"}), kBadCommand);
    EXPECT_FALSE(platform::PathExists(folder.Path("App")));
}

// The source exists and the other switches are accepted elsewhere, so only /Z can cause the
// refusal. It comes before any work: the target folder is not even created.
TEST(Xcopy, UnknownSwitchIsRefused) {
    TestFolder folder;
    WriteBytes(folder.Path("a.txt"), "a");
    EXPECT_EQ(RunXcopy({folder.Path("a.txt"), folder.Path("out"), "/e/c/q/y/r/Z"}), kBadCommand);
    EXPECT_FALSE(platform::PathExists(folder.Path("out")));
}

// A target inside the source would become part of the tree being copied. The refusal must come
// before the target is created, so src\inner may not exist afterwards.
TEST(Xcopy, FolderIntoItselfIsRefused) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolder(folder.Path("src")));
    WriteBytes(folder.Path("src\\a.txt"), "a");
    EXPECT_EQ(RunXcopy(TreeCommand(folder.Path("src"), folder.Path("src\\inner"))), kBadCommand);
    EXPECT_FALSE(platform::PathExists(folder.Path("src\\inner")));
}

TEST(Xcopy, DoubleByteNamesWithBackslashTrailBytes) {
    TestFolder folder;
    const std::string so = "\x83\x5C";   // ソ
    const std::string hyo = "\x95\x5C";  // 表
    ASSERT_TRUE(platform::CreateFolder(folder.Path(so)));
    ASSERT_TRUE(platform::CreateFolder(folder.Path(so + "\\" + hyo)));
    WriteBytes(folder.Path(so + "\\" + hyo + "\\" + so + ".txt"), "kana");
    // The source path ends in the byte 5C of ソ, which is half a character and not a separator.
    // TreeCommand must still add one before "*.*", or the pattern would no longer name the content
    // of ソ.
    EXPECT_EQ(RunXcopy(TreeCommand(folder.Path(so), folder.Path(hyo))), kCopied);
    // The folder 表 of the source lands inside the target, also called 表, hence the name twice.
    EXPECT_EQ(ReadBytes(folder.Path(hyo + "\\" + hyo + "\\" + so + ".txt")), "kana");
}

}  // namespace
