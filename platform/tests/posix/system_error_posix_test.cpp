// The system's words for a failure on Linux, and the layer's calls that leave them behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "../test_folder.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "platform/text_file.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(SystemErrorPosix, TextsAreTheCLibrarysEnglishWords) {
    EXPECT_EQ(platform::ErrorText(EACCES), "Permission denied");
    EXPECT_EQ(platform::ErrorText(ENOTDIR), "Not a directory");
    errno = ENOENT;
    EXPECT_EQ(platform::LastErrorText(), "No such file or directory");
    EXPECT_EQ(errno, ENOENT) << "asking for the text changed the error";
    platform::ClearLastError();
    EXPECT_EQ(platform::LastErrorText(), "");
}

// The layer refuses a read-only file itself, whoever runs the program (root too): the reason
// is the one Windows gives for it, not whatever an earlier call left.
TEST(SystemErrorPosix, RefusalsOfTheLayerSayPermissionDenied) {
    TestFolder folder;
    WriteBytes(folder.Path("ro.txt"), "x");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("ro.txt"), true));
    errno = ENOENT;
    EXPECT_FALSE(platform::Unlink(folder.Path("ro.txt")));
    EXPECT_EQ(platform::LastErrorText(), "Permission denied");
    errno = ENOENT;
    platform::TextFile file;
    EXPECT_FALSE(file.OpenForUpdate(folder.Path("ro.txt")));
    EXPECT_EQ(platform::LastErrorText(), "Permission denied");
}

// The copy keeps what it could not write with the system's reason; a read-only file refused for
// want of /r has no system reason.
TEST(SystemErrorPosix, TheCopySaysWhyEachFileFailed) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolder(folder.Path("src")));
    ASSERT_TRUE(platform::CreateFolder(folder.Path("dst")));
    WriteBytes(folder.Path("src/a.dll"), "new");
    WriteBytes(folder.Path("src/b.dll"), "new");
    WriteBytes(folder.Path("src/c.dll"), "new");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("dst/a.dll")));  // a folder where the file goes
    WriteBytes(folder.Path("dst/b.dll"), "old");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("dst/b.dll"), true));
    platform::Process process;
    ASSERT_TRUE(process.StartSystemCopy({folder.Path("src/*.*"), folder.Path("dst"), "/e/c/q/y"}));
    EXPECT_EQ(process.Wait(), 5);
    std::string a = "-";
    std::string b = "-";
    for (const platform::CopyFailure& failure : process.CopyFailures()) {
        if (failure.destination == folder.Path("dst/a.dll")) a = failure.reason;
        if (failure.destination == folder.Path("dst/b.dll")) b = failure.reason;
    }
    EXPECT_EQ(a, "Is a directory");
    EXPECT_EQ(b, "");
    EXPECT_EQ(process.CopyFailures().size(), 2u);
}

}  // namespace
