#pragma once
// Starting platform_tests.exe (or a copy of it) as a second process in a role of
// child_modes_win.cpp.
#include <string>

namespace platform_test {

inline constexpr const char* kChildOpenForUpdate = "MT_CHILD_OPEN_FOR_UPDATE";
inline constexpr const char* kChildStartXcopy = "MT_CHILD_START_XCOPY";
inline constexpr const char* kChildTakeRunLock = "MT_CHILD_TAKE_RUN_LOCK";
inline constexpr int kDecoyExitCode = 42;
inline constexpr int kNotStarted = 100;

// Runs `commandLine` with `variable`=`value` in its environment; its exit code, or kNotStarted.
int RunChild(const std::string& commandLine, const char* variable, const std::string& value);

std::string Quoted(const std::string& text);

}  // namespace platform_test
