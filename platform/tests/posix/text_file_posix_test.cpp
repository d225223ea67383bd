// TextFile on Linux: read-only and unreadable files refused whoever runs us, sharing denied across
// processes, write failures reported up to the close, only regular files opened, access times
// left by a check.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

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

// Runs `body` in a child whose files cannot grow past `limit` bytes: writes beyond it fail with
// EFBIG, as on a full disk (SIGXFSZ ignored).
int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    return RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        return setrlimit(RLIMIT_FSIZE, &rl) == 0 ? body() : 100;
    });
}

// `size` bytes in which no run repeats: the numbers 0, 1, 2 ... one after another, no line feed.
std::string Numbered(std::size_t size) {
    std::string text;
    for (unsigned i = 0; text.size() < size; ++i) text += std::to_string(i) + ',';
    text.resize(size);
    return text;
}

// A full disk wherever it strikes: inside a flush, exactly at the end of one so that the next
// fails, or only at the close's flush of the last buffer. The call that loses text says so, and
// Close reports any loss since the open; what reached the disk is the text's beginning, in order.
TEST(TextFilePosix, WriteFailuresAreReportedUpToTheClose) {
    constexpr std::size_t B = TextFile::kBufferSize;
    struct Case {
        const char* name;
        std::size_t size;  // bytes written in one WriteText
        rlim_t limit;
        bool flushFirst;   // FlushText before Close
        bool writeOk, flushOk, closeOk;
    } cases[] = {
        {"all fits, one full buffer", B, B, false, true, true, true},
        {"the first flush fills the disk exactly, the close's flush fails", B + 100, B, false, true, true, false},
        {"the close's flush is cut short", B + 100, B + 50, false, true, true, false},
        {"the second flush fails", 2 * B + 1, B, false, false, true, false},
        {"a small file on a full disk", 100, 0, false, true, true, false},
        {"FlushText fails, and Close still says so", 100, 50, true, true, false, false},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const std::string path = folder.Path("out.txt");
        const int outcome = RunWithFileSizeLimit(c.limit, [&] {
            TextFile file;
            if (!file.OpenForWrite(path)) return 99;
            const bool written = file.WriteText(Numbered(c.size));
            const bool flushed = !c.flushFirst || file.FlushText();
            const bool closed = file.Close();
            return (written ? 1 : 0) | (flushed ? 2 : 0) | (closed ? 4 : 0);
        });
        EXPECT_EQ(outcome, (c.writeOk ? 1 : 0) | (c.flushOk ? 2 : 0) | (c.closeOk ? 4 : 0)) << c.name;
        EXPECT_TRUE(ReadBytes(path) == Numbered(std::min<std::size_t>(c.size, c.limit))) << c.name;
    }
}

// A pipe, a socket, a device or a folder under the name: every open fails at once (a pipe
// without a writer does not block it), and the entry stays what it was.
TEST(TextFilePosix, OnlyRegularFilesOpen) {
    TestFolder folder;
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const std::string socketPath = folder.Path("socket");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string device = folder.Path("null");
    ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
    const std::string subfolder = folder.Path("folder");
    ASSERT_EQ(mkdir(subfolder.c_str(), 0777), 0);

    using Open = bool (TextFile::*)(const std::string&);
    for (const std::string& path : {fifo, socketPath, device, subfolder, std::string("/dev/zero")}) {
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        for (Open open : {&TextFile::OpenForRead, &TextFile::OpenForWrite, &TextFile::OpenForUpdate,
                          &TextFile::OpenForAppend}) {
            TextFile file;
            EXPECT_FALSE((file.*open)(path)) << path;
            EXPECT_FALSE(file.IsOpen()) << path;
        }
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << path;
        EXPECT_EQ(after.st_ino, before.st_ino) << path;
    }
    close(listener);
}

// Without its owner's read bit a file is unreadable for the layer, whoever runs us (root too):
// it does not open, for reading or for writing, and keeps its bytes.
TEST(TextFilePosix, UnreadableFileDoesNotOpenEvenForRoot) {
    TestFolder folder;
    for (mode_t mode : {0000, 0200}) {
        const std::string path = folder.Path("secret" + std::to_string(mode));
        WriteBytes(path, "hidden\r\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        TextFile file;
        EXPECT_FALSE(file.OpenForRead(path)) << mode;
        EXPECT_FALSE(file.OpenForUpdate(path)) << mode;
        EXPECT_FALSE(file.OpenForWrite(path)) << mode;
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(path), "hidden\r\n") << mode;
    }
}

// Reading back what we wrote, to check it, is no use of the file: its access time stays (and no
// inode is written for it). A file of another owner, whose access time only the owner may keep,
// is still read.
TEST(TextFilePosix, ACheckLeavesTheAccessTime) {
    TestFolder folder;
    const std::string path = folder.Path("written.txt");
    WriteBytes(path, "O1\r\n");
    constexpr time_t kLongAgo = 946684800;  // 2000-01-01
    using Open = bool (TextFile::*)(const std::string&);
    const auto accessTimeAfter = [&](Open open) {
        const timespec times[2] = {{kLongAgo, 0}, {0, UTIME_OMIT}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        TextFile file;
        char buffer[16];
        EXPECT_TRUE((file.*open)(path));
        EXPECT_EQ(file.ReadBytes(buffer, sizeof buffer), 4u);
        struct stat info = {};
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        return info.st_atim.tv_sec;
    };
    if (accessTimeAfter(&TextFile::OpenForRead) == kLongAgo) GTEST_SKIP() << "the file system keeps no access times";
    EXPECT_EQ(accessTimeAfter(&TextFile::OpenForCheck), kLongAgo);

    if (geteuid() != 0) return;  // becoming another user needs root
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(RunInChild([&] {
                  if (setgid(platform_test::kNobody) != 0 || setuid(platform_test::kNobody) != 0) return 10;
                  TextFile file;
                  char buffer[16];
                  if (!file.OpenForCheck(path)) return 1;
                  return file.ReadBytes(buffer, sizeof buffer) == 4 ? 0 : 2;
              }),
              0);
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
