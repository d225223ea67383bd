/*
 * Keeps something open in a forked child until Release, so that a test meets a holder in another
 * process.
 */
#include "robustness_support.h"

namespace robustness {

// The child opens, reports through one pipe and waits for the other to close.
HeldOpen::HeldOpen(std::function<bool()> open) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // Otherwise the child's own copy would keep its read below from ever ending.
        close(release[1]);
        const char opened = open() ? 1 : 0;
        if (write(ready[1], &opened, 1) != 1) _exit(2);
        char dummy;
        while (read(release[0], &dummy, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char opened = 0;
    // After a failed fork no writer is left, so read returns 0 and holding_ is false.
    holding_ = read(ready[0], &opened, 1) == 1 && opened == 1;
    close(ready[0]);
}

void HeldOpen::Release() {
    // Must come before waitpid: the close is what ends the child's wait.
    if (release_ >= 0) close(release_);
    release_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    holding_ = false;
}

}  // namespace robustness
