/*
 * Checks that a named lock admits one holder at a time, first between objects in one process and
 * then between processes. The second process is a forked child that reports over one pipe whether
 * it got the lock and stays alive until a byte arrives on another or it is killed. Each test
 * points XDG_STATE_HOME into a scratch folder, so the lock files stay out of the user's own state
 * folder.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../test_folder.h"
#include "platform/single_run_lock.h"
#include "posix_test_support.h"

namespace {

using platform::LockOutcome;
using platform::SingleRunLock;

constexpr char kName[] = "LockTest";

// A second process that takes the lock, says so through a pipe, and then waits for a byte on
// another pipe (released by ending) or for its end.
class Holder {
public:
    Holder() {
        if (pipe(ready_) != 0 || pipe(go_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            SingleRunLock lock;
            const char outcome = lock.Acquire(kName, 0) == LockOutcome::kAcquired ? 'y' : 'n';
            if (write(ready_[1], &outcome, 1) != 1) _exit(1);
            char ignored;
            _exit(read(go_[0], &ignored, 1) == 1 ? 0 : 1);
        }
        // With the parent's write end closed, a child that dies before reporting gives the read
        // below an end of file instead of blocking it forever.
        close(ready_[1]);
        close(go_[0]);
        char outcome = 'n';
        holding_ = pid_ > 0 && read(ready_[0], &outcome, 1) == 1 && outcome == 'y';
    }
    ~Holder() {
        close(ready_[0]);
        close(go_[1]);
        if (pid_ > 0) Kill();
    }
    bool Holding() const { return holding_; }
    void LetGo() {
        const char go = 'g';
        ASSERT_EQ(write(go_[1], &go, 1), 1);
    }
    // Needs a positive pid_, since kill(-1) would signal every process it may. Still valid after
    // LetGo: the child stays unreaped until the waitpid here, so its pid cannot have been reused.
    void Kill() {
        kill(pid_, SIGKILL);
        // Waiting for the end lets a caller try the lock at once, without a timeout.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

class SingleRunLockTest : public ::testing::Test {
protected:
    // Must stay declared before state_, whose initializer reads its path.
    platform_test::TestFolder folder_;
    // The state folder below the scratch folder, two levels not there yet.
    platform_test::ScopedEnvironment state_{"XDG_STATE_HOME", folder_.Path() + "/a/b"};
};

TEST_F(SingleRunLockTest, OneHolderAtATimeUntilReleased) {
    SingleRunLock first;
    SingleRunLock second;
    ASSERT_EQ(first.Acquire(kName, 0), LockOutcome::kAcquired);
    EXPECT_TRUE(first.Held());
    struct stat info;
    // "LockTest" becomes the folder "locktest", and Acquire has created the missing a and b above
    // it.
    EXPECT_EQ(stat((folder_.Path() + "/a/b/locktest/run.lock").c_str(), &info), 0);
    EXPECT_EQ(second.Acquire(kName, 0), LockOutcome::kBusy);
    EXPECT_FALSE(second.Held());
    // Another name is another lock.
    SingleRunLock other;
    EXPECT_EQ(other.Acquire("OtherProgram", 0), LockOutcome::kAcquired);
    first.Release();
    EXPECT_EQ(second.Acquire(kName, 0), LockOutcome::kAcquired);
}

TEST_F(SingleRunLockTest, AnotherProcessHoldsItUntilItEndsOrLetsGo) {
    {
        Holder holder;
        ASSERT_TRUE(holder.Holding());
        SingleRunLock lock;
        EXPECT_EQ(lock.Acquire(kName, 1), LockOutcome::kBusy);  // a wait that runs out
        holder.LetGo();
        // LetGo returns without waiting for the child to end, hence the longer wait here.
        EXPECT_EQ(lock.Acquire(kName, 600), LockOutcome::kAcquired);
    }
    {
        Holder holder;
        ASSERT_TRUE(holder.Holding());
        SingleRunLock lock;
        EXPECT_EQ(lock.Acquire(kName, 0), LockOutcome::kBusy);
        holder.Kill();  // a killed holder leaves no lock behind
        EXPECT_EQ(lock.Acquire(kName, 0), LockOutcome::kAcquired);
    }
}

TEST(SingleRunLock, UnavailableWithoutAStateFolder) {
    platform_test::TestFolder folder;
    platform_test::WriteBytes(folder.Path() + "/file", "not a folder");
    for (const std::string& state : {std::string("relative"), folder.Path() + "/file"}) {
        platform_test::ScopedEnvironment stateHome("XDG_STATE_HOME", state);
        // Without HOME the relative path has no fallback; the other path is absolute, but no
        // folder can be made below a regular file.
        platform_test::ScopedEnvironment home("HOME", std::nullopt);
        SingleRunLock lock;
        EXPECT_EQ(lock.Acquire(kName, 0), LockOutcome::kUnavailable) << state;
        EXPECT_FALSE(lock.Held());
    }
}

}  // namespace
