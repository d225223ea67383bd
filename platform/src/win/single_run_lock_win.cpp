// The run lock on Windows: a named mutex, the guard installers use against a second installation.
// Windows releases a mutex whose owner ends (the next waiter gets WAIT_ABANDONED) and deletes it
// with its last handle. "Local\": the logon session's namespace, where the user's double-click and
// the user's own tools start; the state a run guards (%LOCALAPPDATA%) is the user's too, and a
// "Global\" name would let another user's mutex, which our account may not even open, block us.
#include <windows.h>

#include <string>

#include "platform/single_run_lock.h"

namespace platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::wstring Wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

}  // namespace

SingleRunLock::~SingleRunLock() { Release(); }

bool SingleRunLock::Held() const { return handle_ != -1; }

void SingleRunLock::Release() {
    if (handle_ == -1) return;
    ReleaseMutex(AsHandle(handle_));
    CloseHandle(AsHandle(handle_));
    handle_ = -1;
}

LockOutcome SingleRunLock::Acquire(std::string_view name, int waitSeconds) {
    Release();
    const std::wstring mutexName = L"Local\\" + Wide(std::string(name) + ".run");
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (mutex == nullptr) return LockOutcome::kUnavailable;
    // Short of INFINITE, which would wait past any bound given.
    const DWORD longest = (INFINITE - 1) / 1000;
    const DWORD seconds = waitSeconds <= 0 ? 0 : static_cast<DWORD>(waitSeconds);
    const DWORD milliseconds = (seconds < longest ? seconds : longest) * 1000;
    switch (WaitForSingleObject(mutex, milliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its owner ended without releasing it: nobody runs
        handle_ = reinterpret_cast<std::intptr_t>(mutex);
        return LockOutcome::kAcquired;
    case WAIT_TIMEOUT:
        CloseHandle(mutex);
        return LockOutcome::kBusy;
    default:
        CloseHandle(mutex);
        return LockOutcome::kUnavailable;
    }
}

}  // namespace platform
