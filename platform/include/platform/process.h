#pragma once
// Starting a command line hidden and waiting for it; the system's copy command.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The system's copy command: xcopy "SOURCE" "DESTINATION\*.*" SWITCHES. The paths are handed
// over as they are, never read back out of a command line.
struct SystemCopy {
    std::string source;             // a file, or a folder with a name pattern ("D:\Pkg\files\*.*")
    std::string destinationFolder;  // the folder the files go into, with or without a trailing separator
    std::string switches;           // "/e/c/q/y/r"
};

// A file or folder that a copy could not write, and the system's reason (empty when none was given).
struct CopyFailure {
    std::string destination;
    std::string reason;
};

// The command line the system's xcopy is started with on Windows:
// xcopy "SOURCE" "DESTINATION\*.*" SWITCHES (one separator before "*.*").
std::string SystemCopyCommandLine(const SystemCopy& copy);

// How far a wait has come, as far as the waiting side can tell: the files the layer's own copy
// engine has gone through (copied or failed); a program started hidden says nothing.
struct WaitProgress {
    bool counted = false;
    std::size_t filesDone = 0;
};

// Called while a Wait goes on, on the waiting thread, so that the caller can keep its window alive
// and say how far the copy is. It must return soon: the wait goes on only after it.
using WhileWaiting = std::function<void(const WaitProgress& progress)>;

class Process {
public:
    Process() = default;
    ~Process();  // closes the handles; does not wait
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `commandLine` with a hidden window, without handle inheritance, in our environment and
    // current folder. With `systemTool` (such as "xcopy", Windows only) the program is that tool of
    // the operating system, started by its full path in the system folder and never searched for
    // elsewhere. True when started.
    bool Start(const std::string& commandLine, const char* systemTool = nullptr);

    // Starts the system's copy command. Windows: the system's xcopy, hidden, with
    // SystemCopyCommandLine. Linux: the layer's own copy engine does the same job with the paths
    // as given; it runs inside Wait, so that the caller's busy indicator is on while it copies.
    bool StartSystemCopy(const SystemCopy& copy);

    // Waits without a time limit and closes the handles; returns the exit code (-1 when unknown).
    // `whileWaiting` (when given) is called about every 100 ms while a started program runs, and
    // after each file the layer's own engine goes through, with the count.
    int Wait(const WhileWaiting& whileWaiting = {});

    // After Wait: what the copy could not write, with the system's reason. Only the layer's own
    // engine (Linux) tells; the system's xcopy runs hidden and says nothing.
    const std::vector<CopyFailure>& CopyFailures() const { return copyFailures_; }

private:
    struct Impl;
    Impl* impl_ = nullptr;
    std::vector<CopyFailure> copyFailures_;
};

}  // namespace platform
