// Making a folder with its parents, and removing a tree, links left alone wherever they lead.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/folder_tree.h"
#include "symbolic_link.h"
#include "test_folder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

// Each row runs against what the earlier rows left behind, so their order matters: the first row
// makes a, b and c, the second finds them all there, and the third has only d to add below the
// existing a.
TEST(FolderTree, CreateFolderPathMakesEveryMissingLevel) {
    TestFolder folder;
    WriteBytes(folder.Path("file"), "x");
    struct Case {
        std::string folder;
        bool made;
    };
    const Case cases[] = {
        {folder.Path("a\\b\\c"), true},    // three new levels
        {folder.Path("a\\b\\c"), true},    // all there already
        {folder.Path("a\\d\\"), true},     // a trailing separator
        {folder.Path("a/e/f"), true},      // either separator
        {folder.Path("file\\sub"), false},  // a file where a level goes
        {folder.Path("file"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(platform::CreateFolderPath(c.folder), c.made);
        // A failing row is judged by its return value alone.
        if (c.made) {
            EXPECT_TRUE(platform::IsDirectory(c.folder));
        }
    }
    EXPECT_TRUE(platform::CreateFolderPath(folder.Path("private\\state"), platform::FolderAccess::kPrivate));
    EXPECT_TRUE(platform::IsDirectory(folder.Path("private\\state")));
}

TEST(FolderTree, RemoveTreeRemovesReadOnlyFilesAndFolders) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolderPath(folder.Path("tree\\sub\\deeper")));
    WriteBytes(folder.Path("tree\\top.txt"), "1");
    WriteBytes(folder.Path("tree\\sub\\locked.txt"), "2");
    WriteBytes(folder.Path("tree\\sub\\deeper\\x"), "3");
    // The locked file and the locked folder sit at different depths. If either one survived, sub
    // and tree could not be emptied, so the single PathExists check on tree covers both.
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("tree\\sub\\locked.txt"), true));
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("tree\\sub\\deeper"), true));
    platform::RemoveTree(folder.Path("tree"));
    EXPECT_FALSE(platform::PathExists(folder.Path("tree")));

    // The name given to RemoveTree may also be a plain file, here a read-only one.
    WriteBytes(folder.Path("single"), "x");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("single"), true));
    platform::RemoveTree(folder.Path("single"));
    EXPECT_FALSE(platform::PathExists(folder.Path("single")));
    platform::RemoveTree(folder.Path("missing"));  // nothing to do, nothing broken
    // Removing entries inside the test folder must leave the folder itself standing.
    EXPECT_TRUE(platform::IsDirectory(folder.Path()));
}

TEST(FolderTree, RemoveTreeRemovesLinksWithoutFollowingThem) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolderPath(folder.Path("outside")));
    WriteBytes(folder.Path("outside\\kept.txt"), "kept");
    ASSERT_TRUE(platform::CreateFolderPath(folder.Path("tree")));
    std::string why;
    // The system may refuse to make symbolic links, and then the test is skipped with the reason.
    // The second link is tried only once the first exists.
    if (!test_links::MakeSymbolicLink(folder.Path("outside"), folder.Path("tree\\link"), true, why) ||
        !test_links::MakeSymbolicLink(folder.Path("outside"), folder.Path("top-link"), true, why)) {
        GTEST_SKIP() << why;
    }
    platform::RemoveTree(folder.Path("tree"));
    EXPECT_FALSE(platform::PathExists(folder.Path("tree")));
    // The link named itself, with a trailing separator too, goes as a link.
    platform::RemoveTree(folder.Path("top-link") + platform_test::Slash());
    EXPECT_FALSE(platform::PathExists(folder.Path("top-link")));
    // Both removed links led to this folder, so following either one would have deleted kept.txt.
    // One check after both removals is enough.
    EXPECT_EQ(ReadBytes(folder.Path("outside\\kept.txt")), "kept");
}

}  // namespace
