// The folders CreateFolderPath makes on Linux: private ones for the owner only, shared ones as the
// umask says; RemoveTree with folders that lack their owner's bits.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "../test_folder.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

mode_t ModeOf(const std::string& path) {
    struct stat info = {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(FolderTreePosix, NewLevelsGetTheModeAskedFor) {
    TestFolder folder;
    const mode_t umaskWas = umask(022);
    EXPECT_TRUE(platform::CreateFolderPath(folder.Path("state/program/logs"), platform::FolderAccess::kPrivate));
    EXPECT_TRUE(platform::CreateFolderPath(folder.Path("shared/one"), platform::FolderAccess::kShared));
    umask(umaskWas);
    for (const char* level : {"state", "state/program", "state/program/logs"}) EXPECT_EQ(ModeOf(folder.Path(level)), 0700u) << level;
    for (const char* level : {"shared", "shared/one"}) EXPECT_EQ(ModeOf(folder.Path(level)), 0755u) << level;
    // A level that exists keeps its mode, and a link to a folder is followed (the caller named it).
    ASSERT_EQ(symlink(folder.Path("shared").c_str(), folder.Path("via").c_str()), 0);
    EXPECT_TRUE(platform::CreateFolderPath(folder.Path("via/two"), platform::FolderAccess::kPrivate));
    EXPECT_EQ(ModeOf(folder.Path("shared")), 0755u);
    EXPECT_EQ(ModeOf(folder.Path("shared/two")), 0700u);
}

TEST(FolderTreePosix, RemoveTreeOpensFoldersWithoutTheirOwnersBits) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolderPath(folder.Path("tree/closed/inner")));
    WriteBytes(folder.Path("tree/closed/inner/file"), "x");
    WriteBytes(folder.Path("outside"), "kept");
    ASSERT_EQ(symlink(folder.Path("outside").c_str(), folder.Path("tree/closed/link").c_str()), 0);
    ASSERT_EQ(chmod(folder.Path("tree/closed/inner").c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.Path("tree/closed").c_str(), 0500), 0);
    // A link's target keeps its mode: nothing is changed through a link.
    ASSERT_EQ(chmod(folder.Path("outside").c_str(), 0444), 0);
    platform::RemoveTree(folder.Path("tree"));
    EXPECT_FALSE(platform::PathExists(folder.Path("tree")));
    EXPECT_EQ(ReadBytes(folder.Path("outside")), "kept");
    EXPECT_EQ(ModeOf(folder.Path("outside")), 0444u);
}

}  // namespace
