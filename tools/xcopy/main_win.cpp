// xcopy.exe: reads its own command line, as the system's xcopy does, so quoting stays as given.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <string>

#include "console_reporter.h"

namespace {

constexpr DWORD kHoldPollMs = 50;

// Test prefixes only: with XCOPY_END_CALLER set, the program that started this copy is ended once
// the copy is done, as a power loss or a kill would end it while it waits for the copy.
void EndCallerWhenAsked() {
    if (std::getenv("XCOPY_END_CALLER") == nullptr) return;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD caller = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) caller = entry.th32ParentProcessID;
    }
    CloseHandle(snapshot);
    if (const HANDLE process = caller != 0 ? OpenProcess(PROCESS_TERMINATE, FALSE, caller) : nullptr) {
        TerminateProcess(process, 137);
        CloseHandle(process);
    }
}

// Test prefixes only: with XCOPY_HOLD=FOLDER set, the copy, before it begins, says "held" in
// FOLDER and waits until a file "go" appears there (at most five minutes), so that a test can act
// while the program that started it waits in its copy.
void HoldWhenAsked() {
    const char* folder = std::getenv("XCOPY_HOLD");
    if (folder == nullptr || *folder == '\0') return;
    const std::string held = std::string(folder) + "\\held";
    const HANDLE file = CreateFileA(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    const std::string go = std::string(folder) + "\\go";
    for (DWORD i = 0; i < 5 * 60 * 1000 / kHoldPollMs && GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
        Sleep(kHoldPollMs);
    }
}

// Test prefixes only: with XCOPY_FAIL=NAME set, a file of that name that the copy wrote into its
// destination folder is taken away again and the copy fails, as a copy cut short by a full disk
// would: a failure that nothing could foresee before the copy.
int FailWhenAsked(int exitCode) {
    const char* name = std::getenv("XCOPY_FAIL");
    if (name == nullptr || *name == '\0') return exitCode;
    platform::xcopy::Request request;
    std::string error;
    if (!platform::xcopy::ParseArguments(platform::xcopy::ArgumentsOf(GetCommandLineA()), request, error)) return exitCode;
    std::string folder = request.destination;
    const std::size_t pattern = folder.rfind('\\');
    if (pattern != std::string::npos && folder.find('*', pattern) != std::string::npos) folder.erase(pattern);
    const std::string file = folder + "\\" + name;
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return exitCode;
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(file.c_str());
    return platform::xcopy::kCopyFailed;
}

}  // namespace

int main() {
    HoldWhenAsked();
    ConsoleReporter reporter;
    const int exitCode = platform::xcopy::RunArguments(platform::xcopy::ArgumentsOf(GetCommandLineA()), reporter);
    EndCallerWhenAsked();
    return FailWhenAsked(exitCode);
}
