#include "platform/single_run_lock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "child_modes_win.h"
#include "platform/file_system.h"

namespace {

using platform::LockOutcome;
using platform::SingleRunLock;
using platform_test::kChildTakeRunLock;
using platform_test::Quoted;
using platform_test::RunChild;

constexpr char kName[] = "LockTestWin";

// Another process finds the lock busy while we hold it and takes it once we let go; a process that
// ends holding it (its mutex abandoned) leaves it free for the next.
TEST(SingleRunLock, OneProcessAtATime) {
    const std::string self = Quoted(platform::ExecutablePath());
    {
        SingleRunLock lock;
        ASSERT_EQ(lock.Acquire(kName, 0), LockOutcome::kAcquired);
        EXPECT_EQ(RunChild(self, kChildTakeRunLock, kName), 1);
        EXPECT_EQ(RunChild(self, kChildTakeRunLock, "LockTestOther"), 0);  // another name, another lock
        lock.Release();
        EXPECT_FALSE(lock.Held());
    }
    // A handle of ours keeps the mutex in being while the child ends as its owner: abandoned.
    const HANDLE kept = CreateMutexW(nullptr, FALSE, L"Local\\LockTestWin.run");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(RunChild(self, kChildTakeRunLock, kName), 0);
    SingleRunLock lock;
    EXPECT_EQ(lock.Acquire(kName, 0), LockOutcome::kAcquired);
    EXPECT_EQ(RunChild(self, kChildTakeRunLock, kName), 1);
    CloseHandle(kept);
}

}  // namespace
