// The run lock on Linux: flock on a file in the program's state folder. The lock belongs to the
// open file description, which only this process has (O_CLOEXEC: no program it starts inherits
// it), so the kernel drops it when the process ends in any way.
#include "platform/single_run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "common/native_folder_path.h"
#include "platform/state_folder.h"

namespace platform {

SingleRunLock::~SingleRunLock() { Release(); }

bool SingleRunLock::Held() const { return handle_ >= 0; }

void SingleRunLock::Release() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
}

LockOutcome SingleRunLock::Acquire(std::string_view name, int waitSeconds) {
    Release();
    const std::string folder = ProgramStateFolder(name);
    if (folder.empty() || !internal::CreateNativeFolderPath(folder, FolderAccess::kPrivate)) return LockOutcome::kUnavailable;
    const std::string path = folder + "/run.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return LockOutcome::kUnavailable;
    // A short sleep between tries: the holder may take minutes, and a start that waits costs nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds < 0 ? 0 : waitSeconds);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            handle_ = fd;
            return LockOutcome::kAcquired;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            close(fd);
            return LockOutcome::kUnavailable;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            close(fd);
            return LockOutcome::kBusy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace platform
