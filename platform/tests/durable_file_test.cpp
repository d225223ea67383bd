#include "platform/durable_file.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "test_folder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

// The new bytes take the old file's place whole (null bytes and line ends untouched), and nothing
// is left beside it; a stale half-written file from a killed write is no obstacle.
TEST(DurableFile, ReplacesTheFileWhole) {
    TestFolder folder;
    const std::string path = folder.Path("state.txt");
    const std::string bytes("status running\r\nname\0with null\n", 31);
    WriteBytes(path, "old state");
    WriteBytes(path + ".new", "half");
    ASSERT_TRUE(platform::WriteFileDurably(path, bytes));
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(platform::PathExists(path + ".new"));
    ASSERT_TRUE(platform::WriteFileDurably(folder.Path("fresh"), ""));
    EXPECT_EQ(ReadBytes(folder.Path("fresh")), "");
}

// A write that cannot finish leaves the old file as it was.
TEST(DurableFile, FailureLeavesTheOldFile) {
    TestFolder folder;
    EXPECT_FALSE(platform::WriteFileDurably(folder.Path("missing") + platform_test::Slash() + "state.txt", "x"));
    const std::string path = folder.Path("state.txt");
    WriteBytes(path, "old state");
    ASSERT_TRUE(platform::CreateFolder(path + ".new"));  // the temporary name is taken by a folder
    EXPECT_FALSE(platform::WriteFileDurably(path, "new state"));
    EXPECT_EQ(ReadBytes(path), "old state");
}

}  // namespace
