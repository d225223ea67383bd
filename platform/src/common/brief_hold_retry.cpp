// The retries of a brief hold: pauses that grow from 50 ms, within the bound on one file's wait.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/file_in_use.h"
#include "platform/system_error.h"

namespace platform {

bool RetryBriefHolds(const std::function<bool()>& attempt, const RetryNote& note) {
    int waited = 0;
    int pause = 50;
    for (int retry = 1;; ++retry) {
        if (attempt()) return true;
        if (retry > kBriefHoldRetries || waited >= kBriefHoldTotalMilliseconds || !LastFailureIsBriefHold()) {
            return false;
        }
        if (note) note(retry, LastErrorText());
        pause = std::min(pause, kBriefHoldTotalMilliseconds - waited);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        waited += pause;
        pause *= 2;
    }
}

}  // namespace platform
