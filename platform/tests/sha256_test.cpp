// SHA-256 of files, against the digests of the standard's own test messages and across the
// backend's read blocks; the kinds of names, links not followed.
#include <gtest/gtest.h>

#include <string>

#include "platform/entry_kind.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "symbolic_link.h"
#include "test_folder.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(Sha256, FilesGiveTheDigestsSha256sumPrints) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    // The lengths probe SHA-256's padding, which adds a 0x80 byte and an 8-byte length and fills
    // up 64-byte blocks. The 56-byte message needs 56 + 1 + 8 = 65 bytes, so it spills into a
    // second block; 1000000 is 64 * 15625, so its padding takes a block of its own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Far more than one read block of the backends, and no multiple of it.
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        // One name serves every case: WriteBytes opens with "wb", which cuts the previous message
        // off first.
        const std::string path = folder.Path("message.bin");
        WriteBytes(path, c.bytes);
        std::string hex;
        // WriteBytes reports no failure of its own, so a message that could not be written shows
        // up here or in the digest.
        EXPECT_TRUE(platform::FileSha256(path, hex)) << c.bytes.size() << " bytes";
        EXPECT_EQ(hex, c.digest) << c.bytes.size() << " bytes";
    }
}

TEST(Sha256, NoDigestOfWhatIsNoPlainFile) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolder(folder.Path("sub")));
    for (const char* name : {"missing.txt", "sub"}) {
        // Filled beforehand so that the check below proves a failed call empties the result
        // instead of leaving it alone.
        std::string hex = "left over";
        EXPECT_FALSE(platform::FileSha256(folder.Path(name), hex)) << name;
        EXPECT_EQ(hex, "") << name;
    }
}

TEST(Sha256, NoDigestThroughALink) {
    TestFolder folder;
    WriteBytes(folder.Path("real.txt"), "abc");
    std::string why;
    // The target is a readable plain file, so a refusal below can only come from the link.
    if (!test_links::MakeSymbolicLink(folder.Path("real.txt"), folder.Path("link.txt"), false, why)) {
        GTEST_SKIP() << "no symbolic links here: " << why;
    }
    std::string hex;
    EXPECT_FALSE(platform::FileSha256(folder.Path("link.txt"), hex));
}

TEST(EntryKind, TheNameItselfCounts) {
    TestFolder folder;
    WriteBytes(folder.Path("file.txt"), "x");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("sub")));
    EXPECT_EQ(platform::EntryKindOf(folder.Path("file.txt")), platform::EntryKind::File);
    EXPECT_EQ(platform::EntryKindOf(folder.Path("sub")), platform::EntryKind::Folder);
    EXPECT_EQ(platform::EntryKindOf(folder.Path("none")), platform::EntryKind::Missing);
    EXPECT_EQ(platform::LinkDestination(folder.Path("file.txt")), "");

    std::string why;
    // Made only after the checks that need no link, so these still run where the test is then
    // skipped.
    if (!test_links::MakeSymbolicLink(folder.Path("sub"), folder.Path("to-sub"), true, why)) {
        GTEST_SKIP() << "no symbolic links here: " << why;
    }
    EXPECT_EQ(platform::EntryKindOf(folder.Path("to-sub")), platform::EntryKind::Link);
#ifdef _WIN32
    // The full path of what it names.
    const std::string destination = platform::LinkDestination(folder.Path("to-sub"));
    // The size test comes first because size() - 4 is unsigned: on a shorter text it would wrap
    // and substr would throw.
    EXPECT_TRUE(destination.size() > 4 && destination.substr(destination.size() - 4) == "\\sub") << destination;
#else
    EXPECT_EQ(platform::LinkDestination(folder.Path("to-sub")), folder.Path("sub"));
#endif
}

}  // namespace
