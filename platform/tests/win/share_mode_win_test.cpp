// TextFile opens with share mode 0: no other process, and no other program's open however much
// sharing it offers, gets at the file until Close.
#include <gtest/gtest.h>
#include <windows.h>

#include "child_modes_win.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "../test_folder.h"

namespace {

using platform_test::kChildOpenForUpdate;
using platform_test::Quoted;
using platform_test::RunChild;
using platform_test::TestFolder;
using platform_test::WriteBytes;

using Open = bool (platform::TextFile::*)(const std::string&);

// For each way of opening, a child process tries the same file twice: it must exit with 1 while
// the holder has it open and with 0 after Close. The second run shows that the first failed
// because of the holder, not because of the path or the way the child was started.
TEST(ShareModeWin, SecondProcessCannotOpenUntilClose) {
    TestFolder folder;
    const std::string path = folder.Path("held.txt");
    const std::string self = Quoted(platform::ExecutablePath());
    for (Open open : {&platform::TextFile::OpenForRead, &platform::TextFile::OpenForWrite,
                      &platform::TextFile::OpenForUpdate}) {
        // Written anew in each round, so that every open finds an existing file with the same
        // content.
        WriteBytes(path, "data\r\n");
        platform::TextFile holder;
        ASSERT_TRUE((holder.*open)(path));
        EXPECT_EQ(RunChild(self, kChildOpenForUpdate, path), 1);
        holder.Close();
        EXPECT_EQ(RunChild(self, kChildOpenForUpdate, path), 0);
    }
}

TEST(ShareModeWin, SharingOpensOfOtherProgramsAreRefused) {
    TestFolder folder;
    const std::string path = folder.Path("held.txt");
    WriteBytes(path, "data\r\n");
    platform::TextFile holder;
    ASSERT_TRUE(holder.OpenForRead(path));
    // Sharing has to be granted by both sides, so even this widest offer fails against a holder
    // that grants none.
    const DWORD everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // The Windows constants differ in type; the braces make them all DWORD, which the list needs
    // to have one element type.
    for (DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}, DWORD{DELETE}}) {
        HANDLE other = CreateFileA(path.c_str(), access, everything, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE) << access;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << access;
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    }
    // Deleting needs delete access to the file, which the open holder does not share. The same
    // call succeeds once it is closed.
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    holder.Close();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

}  // namespace
