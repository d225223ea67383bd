// The free space of a folder's volume: a folder not made yet is measured on the nearest one that is.
#include <gtest/gtest.h>

#include <optional>

#include "platform/volume_space.h"
#include "test_folder.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

TEST(VolumeSpace, AnExistingFolderOrOneNotMadeYetBelowIt) {
    TestFolder folder;
    WriteBytes(folder.Path("file.txt"), "bytes");
    const std::optional<std::uint64_t> free = platform::FreeBytesOnVolume(folder.Path());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    for (const char* below : {"missing", "missing\\deeper\\still\\", "file.txt\\below"}) {
        EXPECT_TRUE(platform::FreeBytesOnVolume(folder.Path(below)).has_value()) << below;
    }
}

}  // namespace
