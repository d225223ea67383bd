#pragma once
// The copy engine behind "xcopy" where the system has none (Linux) and behind tools/xcopy:
// the switches /s /e /c /q /y /r /i of Windows' xcopy over the backend's file services
// (common/xcopy_files.h). Paths are the operating system's own.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::xcopy {

// Exit codes of Windows' xcopy.
enum ExitCode : int {
    kCopied = 0,
    kNothingFound = 1,    // the source matched no file (never with /s or /e)
    kBadCommand = 4,      // missing source, bad syntax, cyclic copy, a file onto itself
    kCopyFailed = 5,      // a file or folder could not be written
};

struct Request {
    std::string source;       // a folder, a file, or a folder with a name pattern ("SRC\*.*")
    std::string destination;  // a folder ("DST", "DST\", "DST\*.*") or, for one file, a file name
    bool subfolders = false;        // /s
    bool emptyFolders = false;      // /e (implies /s)
    bool continueOnError = false;   // /c
    bool quiet = false;             // /q
    bool overwriteReadOnly = false; // /r
    bool assumeFolder = false;      // /i
};

// Where the engine reports; the default reports nothing (a hidden copy).
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void Copied(const std::string& /*source*/) {}
    virtual void Error(const std::string& /*message*/) {}
    // A file or folder of the destination that could not be written, with the system's reason
    // (empty when the system gave none, such as for a read-only file without /r).
    virtual void Failed(const std::string& /*destination*/, const std::string& /*reason*/) {}
    virtual void Done(std::size_t /*filesCopied*/) {}
    // After each file or link of the source the walk has gone through, copied or failed, quiet or
    // not: how many so far.
    virtual void Advanced(std::size_t /*filesDone*/) {}
};

// The arguments of a command line that starts with the program's name (quoted or not).
std::string_view ArgumentsOf(std::string_view commandLine);

// Parses the arguments: paths separated by blanks, in double quotes where they hold blanks;
// switches after a '/', also run together ("/e/c/q/y/r", "/se") or right after a path
// ("DST\/e"). False with a message on bad syntax.
bool ParseArguments(std::string_view arguments, Request& request, std::string& error);
// Only switches ("/e/c/q/y/r"), added to `request`. False with a message for an unknown one.
bool ParseSwitches(std::string_view switches, Request& request, std::string& error);

int Run(const Request& request, Reporter& reporter);

// ParseArguments and Run.
int RunArguments(std::string_view arguments, Reporter& reporter);

}  // namespace platform::xcopy
