#pragma once
// What the fault-injection tests share: a scratch folder, whole-file reads and writes that do not
// go through the layer under test, and a child process to break things in (a file-size limit, a
// kill, a file held open) without touching the test process itself.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace robustness {

class Scratch : public test_support::ScratchFolder {
public:
    Scratch() : test_support::ScratchFolder("mt-robustness-") {}

    std::string operator/(const std::string& relative) const { return Path() + "/" + relative; }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A file without its owner's write bit: read-only for the layer, whoever runs the tests.
inline void MakeReadOnly(const std::string& path) { chmod(path.c_str(), 0444); }

// Runs `body` in a child process; its exit code (0 to 255), or 1000 + the signal that ended it.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Runs `body` in a child process whose files cannot grow beyond `limit` bytes: a full disk as
// the writer sees it (writes past the limit fail with EFBIG instead of raising SIGXFSZ).
inline int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    return RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 200;
        return body();
    });
}

// Runs `body` in a child process that the kernel kills (SIGXFSZ, no core) at its first write that
// would grow a file beyond `limit` bytes: a kill placed at a chosen point of the output, where a
// timer would land anywhere or nowhere. True when the child died so.
inline bool KilledAtFileSize(rlim_t limit, const std::function<void()>& body) {
    return RunInChild([&] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &rl) != 0) return 200;
        body();
        return 0;
    }) == 1000 + SIGXFSZ;
}

// A child that holds `path` open with the layer's own exclusive open until Release().
class HeldOpen {
public:
    explicit HeldOpen(std::function<bool()> open);
    ~HeldOpen() { Release(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Holding() const { return holding_; }
    void Release();

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

}  // namespace robustness
