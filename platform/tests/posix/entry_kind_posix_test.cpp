// The special files of Linux: seen for what they are, and never read for a digest (a FIFO would
// make the read wait for a writer for ever).
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../test_folder.h"
#include "platform/entry_kind.h"
#include "platform/sha256.h"

namespace {

using platform_test::TestFolder;

TEST(EntryKindPosix, SpecialFilesAreNamedAndNeverRead) {
    TestFolder folder;
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder.Path("socket");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);

    struct Case {
        std::string path;
        platform::EntryKind kind;
    };
    for (const Case& c : {Case{fifo, platform::EntryKind::Fifo}, Case{socketPath, platform::EntryKind::Socket},
                          Case{"/dev/null", platform::EntryKind::Device}}) {
        EXPECT_EQ(platform::EntryKindOf(c.path), c.kind) << c.path;
        std::string hex;
        EXPECT_FALSE(platform::FileSha256(c.path, hex)) << c.path;
    }
}

TEST(EntryKindPosix, LinkTextAsWritten) {
    TestFolder folder;
    const std::string link = folder.Path("up");
    ASSERT_EQ(symlink("../nowhere/at all", link.c_str()), 0);
    EXPECT_EQ(platform::EntryKindOf(link), platform::EntryKind::Link);
    EXPECT_EQ(platform::LinkDestination(link), "../nowhere/at all");
    // Longer than the first buffer the backend tries.
    const std::string longText(700, 'x');
    ASSERT_EQ(symlink(longText.c_str(), folder.Path("long").c_str()), 0);
    EXPECT_EQ(platform::LinkDestination(folder.Path("long")), longText);
}

}  // namespace
