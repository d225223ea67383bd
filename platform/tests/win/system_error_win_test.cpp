// The system's words for a failure on Windows: FormatMessage's text in UTF-8 without its line end,
// and the calls of the layer that leave the code behind (registry calls return theirs).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../test_folder.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/system_error.h"
#include "platform/text_file.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

bool EndsWithLineEnd(const std::string& text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ');
}

// In the system's language (the test prefix speaks Japanese): only its shape is known here.
TEST(SystemErrorWin, TextsAreTheSystemsWithoutTheLineEnd) {
    const std::string denied = platform::ErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(denied.empty());
    EXPECT_NE(denied, "error 5") << "the system has a text for it";
    EXPECT_NE(denied, platform::ErrorText(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(EndsWithLineEnd(denied)) << denied;
    EXPECT_EQ(platform::ErrorText(0x7fff0000L), "error 2147418112");
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::LastErrorText(), platform::ErrorText(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << "asking for the text changed the error";
    platform::ClearLastError();
    EXPECT_EQ(platform::LastErrorText(), "");
}

TEST(SystemErrorWin, FailedCallsLeaveTheirReason) {
    TestFolder folder;
    WriteBytes(folder.Path("ro.txt"), "x");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("ro.txt"), true));
    platform::ClearLastError();
    EXPECT_FALSE(platform::Unlink(folder.Path("ro.txt")));
    EXPECT_EQ(platform::LastErrorText(), platform::ErrorText(ERROR_ACCESS_DENIED));
    // A registry call returns its error: the layer keeps it as the last one.
    platform::RegistryKey key;
    platform::ClearLastError();
    EXPECT_FALSE(key.Open(platform::RootKey::CurrentUser, "Software\\PlatformTests\\no such key\\at all"));
    EXPECT_EQ(platform::LastErrorText(), platform::ErrorText(ERROR_FILE_NOT_FOUND));
    // The layer refuses to write a read-only file itself: the same reason as the system's.
    platform::TextFile file;
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(file.OpenForUpdate(folder.Path("ro.txt")));
    EXPECT_EQ(platform::LastErrorText(), platform::ErrorText(ERROR_ACCESS_DENIED));
    platform::SetReadOnly(folder.Path("ro.txt"), false);
}

}  // namespace
