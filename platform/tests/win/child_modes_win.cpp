// Second-process roles of platform_tests.exe. A test sets one of these environment variables
// just for the child it starts; the child plays its role before any test runs and ends:
//   MT_CHILD_OPEN_FOR_UPDATE=PATH   exit 0 when TextFile opens PATH, else 1
//   MT_CHILD_START_XCOPY=system|search  starts "xcopy" as the system tool, or found by the
//                                   ordinary search; exits with its exit code
//   MT_CHILD_TAKE_RUN_LOCK=NAME     exit 0 when it took the run lock NAME (and ends holding it,
//                                   never releasing it), 1 when it was busy
// A copy of this program named xcopy.exe is a planted decoy: it exits with kDecoyExitCode.
#include <windows.h>

#include <cstring>
#include <string>

#include "child_modes_win.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/single_run_lock.h"
#include "platform/text_file.h"

namespace platform_test {
namespace {

bool Variable(const char* name, std::string& value) {
    char buffer[1024];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return false;
    value.assign(buffer, length);
    return true;
}

bool NamedXcopy() {
    const std::string path = platform::ExecutablePath();
    const std::string tail = "\\xcopy.exe";
    return path.size() >= tail.size() && _stricmp(path.c_str() + path.size() - tail.size(), tail.c_str()) == 0;
}

// The role's exit code, or -1 for the ordinary test run.
int ChildRole() {
    if (NamedXcopy()) return kDecoyExitCode;
    std::string value;
    if (Variable(kChildOpenForUpdate, value)) {
        platform::TextFile file;
        return file.OpenForUpdate(value) ? 0 : 1;
    }
    if (Variable(kChildStartXcopy, value)) {
        platform::Process process;
        if (!process.Start("xcopy", value == "system" ? "xcopy" : nullptr)) return kNotStarted;
        return process.Wait();
    }
    if (Variable(kChildTakeRunLock, value)) {
        // Never destroyed: the process ends as the owner of the mutex, as a killed run does.
        auto* lock = new platform::SingleRunLock;
        return lock->Acquire(value, 0) == platform::LockOutcome::kAcquired ? 0 : 1;
    }
    return -1;
}

const bool kRoleDone = [] {
    const int code = ChildRole();
    if (code >= 0) ExitProcess(static_cast<UINT>(code));
    return false;
}();

}  // namespace

int RunChild(const std::string& commandLine, const char* variable, const std::string& value) {
    SetEnvironmentVariableA(variable, value.c_str());
    platform::Process process;
    const bool started = process.Start(commandLine);
    SetEnvironmentVariableA(variable, nullptr);
    return started ? process.Wait() : kNotStarted;
}

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

}  // namespace platform_test
