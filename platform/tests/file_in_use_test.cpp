/*
 * Checks how a file that is held open is recognised, and how opening, renaming and deleting it are
 * retried until the hold ends. Each test starts with the file already held by a second object of
 * the same process. The hold is ended by a counted attempt or retry, not by a timer, so the
 * expected retry numbers are exact. Only the test of a lasting hold measures time.
 */
#include "platform/file_in_use.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_file.h"
#include "test_folder.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

// Members are initialised in the order declared, so folder must stand before path, which is built
// from it.
struct HeldFileFixture : ::testing::Test {
    TestFolder folder;
    std::string path = folder.Path() + platform_test::Slash() + "held.dll";
    platform::TextFile holder;  // an exclusive open, as another program's would be
    std::vector<int> retries;
    // Records the number of each retry for the tests to compare, and requires that a reason comes
    // with it.
    platform::RetryNote note = [this](int retry, const std::string& why) {
        EXPECT_FALSE(why.empty());
        retries.push_back(retry);
    };

    void SetUp() override {
        WriteBytes(path, "bytes");
        // The file has to be written before it is held. If this open fails, gtest skips the test
        // body, which would mean nothing without the hold.
        ASSERT_TRUE(holder.OpenForRead(path));
    }
};

TEST_F(HeldFileFixture, HeldWhileAnExclusiveOpenLastsOnly) {
    EXPECT_TRUE(platform::IsHeldByAnotherProgram(path));
    holder.Close();
    EXPECT_FALSE(platform::IsHeldByAnotherProgram(path));
    EXPECT_FALSE(platform::IsHeldByAnotherProgram(folder.Path() + platform_test::Slash() + "missing.dll"));
    EXPECT_FALSE(platform::IsHeldByAnotherProgram(folder.Path()));  // a folder is never held
}

// The open succeeds once the hold ends, after the retries it took, each one heard of.
TEST_F(HeldFileFixture, ARetryAfterTheHoldEndsSucceeds) {
    platform::TextFile probe;
    int attempts = 0;
    const bool opened = platform::RetryBriefHolds(
        [&] {
            // Attempts 1 and 2 meet the hold and lead to retries 1 and 2. The third lets go first
            // and then opens, so three attempts make two retries.
            if (++attempts == 3) holder.Close();
            return probe.OpenForRead(path);
        },
        note);
    EXPECT_TRUE(opened);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(retries, (std::vector<int>{1, 2}));
}

// A hold that does not end: a bounded number of retries within about the bound, then a failure.
TEST_F(HeldFileFixture, AHoldThatLastsFailsWithinTheBound) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::UnlinkRetrying(path, note));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(platform::PathExists(path));
    EXPECT_FALSE(retries.empty());
    EXPECT_LE(retries.size(), static_cast<std::size_t>(platform::kBriefHoldRetries));
    // The lower bound shows that the call did not give up early, with 100 ms allowed for timer
    // rounding; the upper one leaves 1500 ms for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(platform::kBriefHoldTotalMilliseconds - 100));
    EXPECT_LT(waited, std::chrono::milliseconds(platform::kBriefHoldTotalMilliseconds + 1500));
}

TEST_F(HeldFileFixture, RenameAndDeletionWaitForABriefHold) {
    const std::string moved = folder.Path() + platform_test::Slash() + "moved.dll";
    // Notes the retry as usual and ends the hold at the second, so the attempt that follows
    // succeeds and the list reads 1, 2.
    platform::RetryNote releasing = [&](int retry, const std::string& why) {
        note(retry, why);
        if (retry == 2) holder.Close();
    };
    EXPECT_TRUE(platform::ReplaceFileRetrying(path, moved, releasing));
    EXPECT_EQ(retries, (std::vector<int>{1, 2}));
    EXPECT_TRUE(platform::PathExists(moved));

    // Without this the list would go on from the rename and read 1, 2, 1, 2. The numbering starts
    // again at 1 with each call, so the same callback serves twice.
    retries.clear();
    ASSERT_TRUE(holder.OpenForRead(moved));
    EXPECT_TRUE(platform::UnlinkRetrying(moved, releasing));
    EXPECT_EQ(retries, (std::vector<int>{1, 2}));
    EXPECT_FALSE(platform::PathExists(moved));
}

// Failures that waiting cannot mend are not retried: a missing file, a read-only one.
TEST_F(HeldFileFixture, OtherFailuresAreNotRetried) {
    // Let go first, so that no failure below can come from the hold.
    holder.Close();
    const std::string missing = folder.Path() + platform_test::Slash() + "missing.dll";
    EXPECT_FALSE(platform::UnlinkRetrying(missing, note));
    EXPECT_FALSE(platform::ReplaceFileRetrying(missing, path, note));
    ASSERT_TRUE(platform::SetReadOnly(path, true));
    EXPECT_FALSE(platform::UnlinkRetrying(path, note));
    EXPECT_TRUE(platform::PathExists(path));
    EXPECT_TRUE(retries.empty());
}

}  // namespace
