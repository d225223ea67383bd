#pragma once
// One run of a program at a time for the user: a lock that the operating system releases when
// the holding process ends, however it ends (a kill or a crash included), so that a lock left by a
// gone process never blocks, and a lock held means its process is alive.
#include <cstdint>
#include <string_view>

namespace platform {

enum class LockOutcome {
    kAcquired,     // held now, until Release or the end of the process
    kBusy,         // another process holds it (for the whole wait, when one was given)
    kUnavailable,  // no lock could be made (no state folder, a system error): nothing is held
};

class SingleRunLock {
public:
    SingleRunLock() = default;
    ~SingleRunLock();  // releases
    SingleRunLock(const SingleRunLock&) = delete;
    SingleRunLock& operator=(const SingleRunLock&) = delete;

    // Takes the lock named `name` for the user, waiting up to `waitSeconds` (0: a single try)
    // while another process holds it; the wait sleeps, it does not spin. Windows: a named mutex
    // "Local\NAME.run" (one per logon session, like the user's own state). Linux: a lock on the
    // file "run.lock" in ProgramStateFolder(name), the folder created as needed.
    LockOutcome Acquire(std::string_view name, int waitSeconds);
    void Release();
    bool Held() const;

private:
    // A file descriptor (Linux) or a mutex handle (Windows); -1 when none.
    std::intptr_t handle_ = -1;
};

}  // namespace platform
