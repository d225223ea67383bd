// Started programs on Linux: no shell, nothing on our terminal, none of our descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "../test_folder.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(ProcessPosix, WaitGivesTheExitCode) {
    platform::Process process;
    ASSERT_TRUE(process.Start("sh -c \"exit 3\""));
    EXPECT_EQ(process.Wait(), 3);
    EXPECT_EQ(process.Wait(), -1);  // nothing left to wait for
}

TEST(ProcessPosix, NoShellInterpretsTheCommandLine) {
    TestFolder folder;
    platform::Process process;
    ASSERT_TRUE(process.Start("touch " + folder.Path("a;touch") + " " + folder.Path("b$(id)")));
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_TRUE(platform::PathExists(folder.Path("a;touch")));
    EXPECT_TRUE(platform::PathExists(folder.Path("b$(id)")));
    EXPECT_FALSE(platform::PathExists(folder.Path("a")));
}

TEST(ProcessPosix, QuotedArgumentsKeepTheirBlanks) {
    TestFolder folder;
    platform::Process process;
    ASSERT_TRUE(process.Start("touch \"" + folder.Path("with blank") + "\""));
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_TRUE(platform::PathExists(folder.Path("with blank")));
}

TEST(ProcessPosix, HiddenAndWithoutOurDescriptors) {
    TestFolder folder;
    const std::string captured = folder.Path("stdout.txt");
    const int inherited = open(folder.Path("open.txt").c_str(), O_WRONLY | O_CREAT, 0600);  // no O_CLOEXEC
    ASSERT_GE(inherited, 0);
    // Our standard output goes to a file for the while: the child must write nothing there.
    fflush(stdout);
    const int savedOut = dup(1);
    const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 1);
    platform::Process process;
    const bool started = process.Start("sh -c \"echo visible; test -e /proc/self/fd/" + std::to_string(inherited) + "\"");
    const int exitCode = process.Wait();
    dup2(savedOut, 1);
    close(savedOut);
    close(file);
    close(inherited);
    ASSERT_TRUE(started);
    EXPECT_EQ(exitCode, 1);  // the descriptor was not there
    EXPECT_EQ(ReadBytes(captured), "");
}

TEST(ProcessPosix, StartFailsForWhatCannotRun) {
    platform::Process process;
    EXPECT_FALSE(process.Start("platform-no-such-program-here"));
    EXPECT_FALSE(process.Start(""));
    EXPECT_FALSE(process.Start("robocopy a b", "robocopy"));  // no system tools: the copy has its own start
    EXPECT_FALSE(process.Start("xcopy a b", "xcopy"));
    EXPECT_EQ(process.Wait(), -1);
}

TEST(ProcessPosix, XcopyOverwritesReadOnlyFilesOnlyWithR) {
    // As root the file system would let us write anyway: the copy must go by the write bit.
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolder(folder.Path("src")));
    ASSERT_TRUE(platform::CreateFolder(folder.Path("dst")));
    WriteBytes(folder.Path("src/a.dll"), "new");
    WriteBytes(folder.Path("dst/a.dll"), "old");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("dst/a.dll"), true));
    platform::SystemCopy copy{folder.Path("src/*.*"), folder.Path("dst"), "/e/c/q/y"};
    platform::Process process;
    ASSERT_TRUE(process.StartSystemCopy(copy));
    EXPECT_EQ(process.Wait(), 5);
    EXPECT_EQ(ReadBytes(folder.Path("dst/a.dll")), "old");
    copy.switches += "/r";
    ASSERT_TRUE(process.StartSystemCopy(copy));
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_EQ(ReadBytes(folder.Path("dst/a.dll")), "new");
}

// While a started program runs, the waiting side is called back: here the program ends only once
// the callback has made its file (with a bound far beyond a 100 ms slice, so that a callback that
// never comes fails instead of hanging).
TEST(ProcessPosix, WaitCallsBackWhileTheProgramRuns) {
    TestFolder folder;
    const std::string marker = folder.Path("called");
    platform::Process process;
    ASSERT_TRUE(process.Start("sh -c \"i=0; while [ ! -e " + marker +
                              " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; test -e " + marker + "\""));
    int calls = 0;
    EXPECT_EQ(process.Wait([&](const platform::WaitProgress& progress) {
        EXPECT_FALSE(progress.counted);  // a started program says nothing
        if (calls++ == 0) WriteBytes(marker, "");
    }), 0);
    EXPECT_GE(calls, 1);
}

// The layer's own copy counts every file it goes through, the one it cannot write too, in the
// walk's order and up to the last.
TEST(ProcessPosix, TheCopyCountsEachFileItGoesThrough) {
    TestFolder folder;
    for (const char* made : {"src", "src/sub", "dst", "dst/sub"}) ASSERT_TRUE(platform::CreateFolder(folder.Path(made)));
    WriteBytes(folder.Path("src/a.dll"), "a");
    WriteBytes(folder.Path("src/sub/b.dll"), "b");
    WriteBytes(folder.Path("src/sub/c.dll"), "c");
    WriteBytes(folder.Path("dst/sub/c.dll"), "old");
    ASSERT_TRUE(platform::SetReadOnly(folder.Path("dst/sub/c.dll"), true));
    platform::Process process;
    ASSERT_TRUE(process.StartSystemCopy({folder.Path("src/*.*"), folder.Path("dst"), "/e/c/q/y"}));
    std::vector<std::size_t> counts;
    EXPECT_EQ(process.Wait([&](const platform::WaitProgress& progress) {
        EXPECT_TRUE(progress.counted);
        counts.push_back(progress.filesDone);
    }), 5);  // c.dll is read-only and /r is missing
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3}));
}

}  // namespace
