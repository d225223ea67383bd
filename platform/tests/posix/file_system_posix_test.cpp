// File-system services on Linux: read-only files whoever runs us, backslash separators,
// the machine's width.
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "../test_folder.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "posix_test_support.h"

namespace {

using platform_test::ReadBytes;
using platform_test::RunInChild;
using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(FileSystemPosix, UnlinkLeavesReadOnlyFilesEvenForRoot) {
    TestFolder folder;
    const std::string path = folder.Path("protected.dll");
    WriteBytes(path, "x");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(platform::IsReadOnly(path));
    // Linux decides an unlink by the rights on the folder, not on the file, so the refusal has to
    // come from the layer looking at the write bit itself.
    EXPECT_FALSE(platform::Unlink(path));
    EXPECT_TRUE(platform::PathExists(path));
    ASSERT_TRUE(platform::SetReadOnly(path, false));
    EXPECT_TRUE(platform::Unlink(path));
}

TEST(FileSystemPosix, OrdinaryUserCopiesOverReadOnlyFiles) {
    // Run as nobody: the read-only target cannot simply be opened for writing.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    TestFolder folder;
    const std::string work = folder.Path("work");
    ASSERT_EQ(mkdir(work.c_str(), 0777), 0);
    // The child loses root's rights, so it needs search permission on the outer folder to reach
    // "work" inside it.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    WriteBytes(work + "/from.txt", "new");
    WriteBytes(work + "/to.txt", "old");
    WriteBytes(work + "/locked.txt", "old");
    // The empty name stands for "work" itself: nobody must own the folder as well, to be able to
    // replace entries in it.
    for (const char* name : {"", "/from.txt", "/to.txt", "/locked.txt"}) {
        ASSERT_EQ(chown((work + name).c_str(), platform_test::kNobody, platform_test::kNobody), 0);
    }
    ASSERT_EQ(chmod((work + "/to.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod((work + "/locked.txt").c_str(), 0444), 0);
    EXPECT_EQ(RunInChild([&] {
                  // The group has to change first, since a process that has given up root may no
                  // longer change its group. Each step returns its own code, so a failure shows
                  // which one broke.
                  if (setgid(platform_test::kNobody) != 0 || setuid(platform_test::kNobody) != 0) return 10;
                  // Copying replaces a read-only target, whereas opening one for writing and
                  // unlinking one are both refused below.
                  if (!platform::CopyOneFile(work + "/from.txt", work + "/to.txt")) return 1;
                  platform::TextFile file;
                  if (file.OpenForWrite(work + "/locked.txt")) return 2;
                  if (platform::Unlink(work + "/locked.txt")) return 3;
                  return 0;
              }),
              0);
    EXPECT_EQ(ReadBytes(work + "/to.txt"), "new");
    EXPECT_EQ(ReadBytes(work + "/locked.txt"), "old");
}

TEST(FileSystemPosix, BackslashIsASeparator) {
    TestFolder folder;
    // The folder is created with a backslash and then filled through a forward slash, which works
    // only if both spellings name the same folder.
    ASSERT_TRUE(platform::CreateFolder(folder.Path() + "\\bin"));
    WriteBytes(folder.Path("bin/old.dll"), "x");
    EXPECT_TRUE(platform::PathExists(folder.Path() + "\\bin\\old.dll"));
    EXPECT_TRUE(platform::IsDirectory(folder.Path() + "\\bin"));
    EXPECT_TRUE(platform::Unlink(folder.Path() + "\\bin\\old.dll"));
    EXPECT_FALSE(platform::PathExists(folder.Path("bin/old.dll")));
}

TEST(FileSystemPosix, AbsolutePathResolvesDots) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    // The root folder already ends in a slash, so it is dropped there: "/" would otherwise give
    // "//a/b" instead of "/a/b".
    EXPECT_EQ(platform::AbsolutePath("a\\b"), (here == "/" ? "" : here) + "/a/b");
    EXPECT_EQ(platform::AbsolutePath("/x/./y/../z"), "/x/z");
    // A slash at the end survives the resolving, and ".." at the root stays at the root.
    EXPECT_EQ(platform::AbsolutePath("/x/y/"), "/x/y/");
    EXPECT_EQ(platform::AbsolutePath("/.."), "/");
}

TEST(FileSystemPosix, OperatingSystemWidthIsTheMachines) {
    struct utsname name;
    ASSERT_EQ(uname(&name), 0);
    const std::string machine = name.machine;
    // The expected answer comes from the kernel's machine name, not from the width this test was
    // built for.
    if (machine == "x86_64" || machine == "aarch64") EXPECT_TRUE(platform::IsOperatingSystem64Bit());
    else if (machine == "i686" || machine == "i386" || machine == "armv7l") EXPECT_FALSE(platform::IsOperatingSystem64Bit());
    else GTEST_SKIP() << machine;
}

}  // namespace
