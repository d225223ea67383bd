// Flushing: what exists can be flushed, a name that names nothing cannot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/flush.h"
#include "platform/folder_tree.h"
#include "platform/file_system.h"
#include "test_folder.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(Flush, FileSystemOfAFolderOrAFileAndNotOfNothing) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolderPath(folder.Path("sub")));
    WriteBytes(folder.Path("sub\\written.dll"), "bytes");
    WriteBytes(folder.Path("locked.dll"), "bytes");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("locked.dll"), true));
    EXPECT_TRUE(platform::FlushFileSystemOf(folder.Path()));
    EXPECT_TRUE(platform::FlushFileSystemOf(folder.Path("sub\\written.dll")));
    EXPECT_FALSE(platform::FlushFileSystemOf(folder.Path("missing")));
    EXPECT_TRUE(platform::IsReadOnly(folder.Path("locked.dll")));  // a flush changes no mark
}

TEST(Flush, ListedFiles) {
    TestFolder folder;
    WriteBytes(folder.Path("a"), "a");
    WriteBytes(folder.Path("b"), "b");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("b"), true));
    EXPECT_TRUE(platform::FlushFiles({folder.Path("a"), folder.Path("b")}));
    EXPECT_TRUE(platform::IsReadOnly(folder.Path("b")));
    EXPECT_TRUE(platform::FlushFiles({}));
    // One missing name fails the whole, the others are flushed all the same.
    EXPECT_FALSE(platform::FlushFiles({folder.Path("a"), folder.Path("missing")}));
}

}  // namespace
