// xcopy.exe: reads its own command line, as the system's xcopy does, so quoting stays as given.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>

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

// Test prefixes only: with XCOPY_HOLD_UNTIL naming a file, the copy waits for that file to exist
// before it begins, so that a test can look at its caller while a copy runs, for as long as it
// needs.
void HoldWhenAsked() {
    const char* marker = std::getenv("XCOPY_HOLD_UNTIL");
    if (marker == nullptr || *marker == '\0') return;
    while (GetFileAttributesA(marker) == INVALID_FILE_ATTRIBUTES) Sleep(kHoldPollMs);
}

}  // namespace

int main() {
    HoldWhenAsked();
    ConsoleReporter reporter;
    const int exitCode = platform::xcopy::RunArguments(platform::xcopy::ArgumentsOf(GetCommandLineA()), reporter);
    EndCallerWhenAsked();
    return exitCode;
}
