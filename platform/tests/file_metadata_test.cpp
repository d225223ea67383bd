// Moving and copying with the metadata, on every system: bytes, the last write time and the
// read-only mark go with the file; a folder in the way stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_metadata.h"
#include "platform/file_system.h"
#include "test_folder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

constexpr std::int64_t kOldTime = 131000000000000000;  // a stamp no write of this test gives

// Move and copy pass through the same checks, each in a fresh folder; only the fate of the source
// differs.
TEST(FileMetadata, MoveAndCopyKeepBytesTimeAndReadOnlyMark) {
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "move" : "copy");
        TestFolder folder;
        const std::string from = folder.Path("from.dll");
        const std::string to = folder.Path("to.dll");
        WriteBytes(from, "bytes");
        WriteBytes(to, "old");
        // The stamp is set while the file is still writable, before the read-only mark goes on.
        ASSERT_TRUE(platform::SetWriteTime(from, kOldTime));
        ASSERT_TRUE(platform::SetReadOnly(from, true));
        ASSERT_TRUE(platform::SetReadOnly(to, true));  // replaced all the same
        // Starts as a text that success must replace: finding it empty afterwards shows that the
        // call itself reported nothing lost.
        std::string notKept = "unset";
        ASSERT_TRUE(move ? platform::MoveKeepingMetadata(from, to, &notKept)
                         : platform::CopyKeepingMetadata(from, to, &notKept));
        EXPECT_EQ(notKept, "");
        // The target held "old" before, so these bytes can only have come from the source.
        EXPECT_EQ(ReadBytes(to), "bytes");
        EXPECT_TRUE(platform::IsReadOnly(to));
        std::int64_t time = 0;
        ASSERT_TRUE(platform::GetWriteTime(to, time));
        EXPECT_EQ(time, kOldTime);
        // After a move the source name is gone; after a copy it is still there.
        EXPECT_EQ(platform::PathExists(from), !move);
        platform::FileMetadata metadata;
        ASSERT_TRUE(platform::GetFileMetadata(to, metadata));
        EXPECT_EQ(metadata.kind, platform::EntryKind::File);
        // A copy made as a second name of the source would count 2 here, since the source still
        // exists.
        EXPECT_EQ(metadata.linkCount, 1u);
    }
}

// The source must survive the refused move, or the copy after it would fail merely for want of a
// file. Its bytes and the folder are checked once both have been refused.
TEST(FileMetadata, AFolderInTheWayStopsMoveAndCopy) {
    TestFolder folder;
    WriteBytes(folder.Path("from"), "bytes");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("busy")));
    EXPECT_FALSE(platform::MoveKeepingMetadata(folder.Path("from"), folder.Path("busy")));
    EXPECT_FALSE(platform::CopyKeepingMetadata(folder.Path("from"), folder.Path("busy")));
    EXPECT_EQ(ReadBytes(folder.Path("from")), "bytes");
    EXPECT_TRUE(platform::IsDirectory(folder.Path("busy")));
    // A missing source fails too, and leaves no empty target behind.
    EXPECT_FALSE(platform::MoveKeepingMetadata(folder.Path("missing"), folder.Path("to")));
    EXPECT_FALSE(platform::PathExists(folder.Path("to")));
}

}  // namespace

