// Starting a command line hidden with CreateProcessA.
#include "platform/process.h"

#include <windows.h>

#include <vector>

namespace platform {

struct Process::Impl {
    PROCESS_INFORMATION info{};
};

namespace {

constexpr DWORD kWaitSliceMs = 100;

void CloseHandles(PROCESS_INFORMATION& info) {
    if (info.hThread != nullptr) CloseHandle(info.hThread);
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    info = PROCESS_INFORMATION{};
}

// Full path of a program in the system folder, so that it is never searched for elsewhere
// (the search would begin in our own folder, where anybody may have put a program of that name).
bool SystemToolPath(const char* tool, std::string& path) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return false;
    path.assign(folder, length);
    path += '\\';
    path += tool;
    path += ".exe";
    return true;
}

}  // namespace

Process::~Process() {
    if (impl_ != nullptr) {
        CloseHandles(impl_->info);
        delete impl_;
    }
}

bool Process::Start(const std::string& commandLine, const char* systemTool) {
    if (impl_ == nullptr) impl_ = new Impl;
    CloseHandles(impl_->info);

    std::string application;
    if (systemTool != nullptr && !SystemToolPath(systemTool, application)) return false;

    // CreateProcessA may write into the command line, so it gets a copy of its own.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    return CreateProcessA(systemTool != nullptr ? application.c_str() : nullptr, buffer.data(), nullptr, nullptr,
                          FALSE, 0, nullptr, nullptr, &startup, &impl_->info) != FALSE;
}

bool Process::StartSystemCopy(const SystemCopy& copy) { return Start(SystemCopyCommandLine(copy), "xcopy"); }

int Process::Wait(const WhileWaiting& whileWaiting) {
    if (impl_ == nullptr || impl_->info.hProcess == nullptr) return -1;
    if (whileWaiting) {
        // The caller's window answers between the slices; the program itself says nothing.
        while (WaitForSingleObject(impl_->info.hProcess, kWaitSliceMs) == WAIT_TIMEOUT) whileWaiting(WaitProgress{});
    }
    WaitForSingleObject(impl_->info.hProcess, INFINITE);
    DWORD code = 0;
    const bool known = GetExitCodeProcess(impl_->info.hProcess, &code) != FALSE;
    CloseHandles(impl_->info);
    return known ? static_cast<int>(code) : -1;
}

}  // namespace platform
