/*
 * One static lock serves every call; once held, later calls succeed immediately.
 */
#include "run_lock.h"

#include "platform/single_run_lock.h"

bool TakeRunLock(int waitSeconds) {
    static platform::SingleRunLock lock;
    return lock.Held() || lock.Acquire("Moravel", waitSeconds) != platform::LockOutcome::kBusy;
}
