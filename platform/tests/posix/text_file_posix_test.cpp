// TextFile on Linux: read-only files refused whoever runs us, sharing denied across processes,
// write failures reported.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../test_folder.h"
#include "platform/text_file.h"
#include "posix_test_support.h"

namespace {

using platform::TextFile;
using platform_test::ReadBytes;
using platform_test::RunInChild;
using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(TextFilePosix, ReadOnlyFileRefusesWriteAndUpdateEvenForRoot) {
    TestFolder folder;
    const std::string path = folder.Path("locked.txt");
    WriteBytes(path, "keep me\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    TextFile file;
    EXPECT_FALSE(file.OpenForWrite(path));
    EXPECT_FALSE(file.OpenForUpdate(path));
    EXPECT_EQ(ReadBytes(path), "keep me\r\n");
    EXPECT_TRUE(file.OpenForRead(path));
}

TEST(TextFilePosix, AnotherProcessIsShutOut) {
    TestFolder folder;
    const std::string path = folder.Path("shared.txt");
    WriteBytes(path, "data\r\n");
    using Open = bool (TextFile::*)(const std::string&);
    for (Open holderOpen : {&TextFile::OpenForRead, &TextFile::OpenForWrite, &TextFile::OpenForUpdate}) {
        TextFile holder;
        ASSERT_TRUE((holder.*holderOpen)(path));
        const int refused = RunInChild([&] {
            TextFile other;
            return other.OpenForRead(path) || other.OpenForWrite(path) || other.OpenForUpdate(path) ? 1 : 0;
        });
        EXPECT_EQ(refused, 0);
        holder.Close();
        EXPECT_EQ(RunInChild([&] { return TextFile().OpenForRead(path) ? 0 : 1; }), 0);
    }
}

TEST(TextFilePosix, ChildHoldingTheFileShutsUsOut) {
    TestFolder folder;
    const std::string path = folder.Path("held.txt");
    WriteBytes(path, "data\r\n");
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        TextFile file;
        const char opened = file.OpenForUpdate(path) ? 'y' : 'n';
        (void)!write(toParent[1], &opened, 1);
        char done;
        (void)!read(toChild[0], &done, 1);
        _exit(0);
    }
    char opened = 0;
    ASSERT_EQ(read(toParent[0], &opened, 1), 1);
    ASSERT_EQ(opened, 'y');
    TextFile file;
    EXPECT_FALSE(file.OpenForRead(path));
    EXPECT_FALSE(file.OpenForWrite(path));
    EXPECT_EQ(ReadBytes(path), "data\r\n");
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(file.OpenForRead(path));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST(TextFilePosix, WriteFailuresAreReported) {
    TextFile file;
    ASSERT_TRUE(file.OpenForWrite("/dev/full"));
    EXPECT_FALSE(file.WriteText(std::string(200000, 'x')));
    EXPECT_FALSE(file.WriteText("more\n"));
    EXPECT_FALSE(file.FlushText());
    file.Close();

    ASSERT_TRUE(file.OpenForWrite("/dev/full"));
    EXPECT_TRUE(file.WriteText("small\n"));  // still in the buffer
    EXPECT_FALSE(file.FlushText());
}

TEST(TextFilePosix, BackslashSeparatorsInPaths) {
    TestFolder folder;
    ASSERT_EQ(mkdir(folder.Path("TOOLBARS").c_str(), 0777), 0);
    WriteBytes(folder.Path("TOOLBARS/BarInfo.txt"), "bar\r\n");
    TextFile file;
    ASSERT_TRUE(file.OpenForRead(folder.Path() + "\\TOOLBARS\\BarInfo.txt"));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "bar");
}

}  // namespace
