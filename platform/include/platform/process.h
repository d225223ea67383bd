#pragma once
// Starting a command line hidden and waiting for it.
#include <string>

namespace platform {

class Process {
public:
    Process() = default;
    ~Process();  // closes the handles; does not wait
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `commandLine` with a hidden window, without handle inheritance, in our environment and
    // current folder. With `systemTool` (such as "xcopy") the program is that tool of the operating
    // system, started by its full path in the system folder and never searched for elsewhere (on
    // Linux the layer performs the tool's job itself). True when started.
    bool Start(const std::string& commandLine, const char* systemTool = nullptr);

    // Waits without a time limit and closes the handles; returns the exit code (-1 when unknown).
    int Wait();

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace platform
