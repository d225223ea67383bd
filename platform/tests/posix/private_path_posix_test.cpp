// Whether a name is still only its user's: the owner, the write bits of group and others, links.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "../test_folder.h"
#include "platform/private_path.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(PrivatePathPosix, OnlyTheOwnerMayWrite) {
    TestFolder folder;
    const std::string file = folder.Path("state.txt");
    WriteBytes(file, "x");
    ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    EXPECT_FALSE(platform::OnlyThisUserMayChange(file));  // the group may write it
    EXPECT_TRUE(platform::KeepToThisUser(file));
    EXPECT_TRUE(platform::OnlyThisUserMayChange(file));
    struct stat info = {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    ASSERT_EQ(chmod(file.c_str(), 0602), 0);
    EXPECT_FALSE(platform::OnlyThisUserMayChange(file));  // others may write it

    const std::string link = folder.Path("link");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    EXPECT_FALSE(platform::OnlyThisUserMayChange(link));  // a link is never taken for its target
    EXPECT_FALSE(platform::KeepToThisUser(link));
    EXPECT_FALSE(platform::OnlyThisUserMayChange(folder.Path("missing")));
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(platform::OnlyThisUserMayChange(file));  // another user's
    }
}

}  // namespace
