// TextFile on Windows opens files on a disk only: a device name or a pipe is refused by every
// open, and nothing is created in its place.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "../test_folder.h"
#include "platform/text_file.h"

namespace {

using platform_test::TestFolder;

using Open = bool (platform::TextFile::*)(const std::string&);

TEST(TextFileWin, DevicesAndPipesDoNotOpen) {
    TestFolder folder;
    const std::string pipe = "\\\\.\\pipe\\mt-text-file-test-" + std::to_string(GetCurrentProcessId());
    const std::string names[] = {"NUL", "nul", "CON", "COM1", folder.Path("NUL"), folder.Path("NUL.txt"), pipe};
    for (const std::string& name : names) {
        for (Open open : {&platform::TextFile::OpenForRead, &platform::TextFile::OpenForWrite,
                          &platform::TextFile::OpenForUpdate, &platform::TextFile::OpenForAppend}) {
            // A pipe instance waiting for a client, so that the open itself would succeed.
            HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                             PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
            ASSERT_NE(server, INVALID_HANDLE_VALUE);
            platform::TextFile file;
            EXPECT_FALSE((file.*open)(name)) << name;
            EXPECT_FALSE(file.IsOpen()) << name;
            CloseHandle(server);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "a file was created for a device name";
}

}  // namespace
