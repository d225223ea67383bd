// Processes on Linux. There is no system xcopy: the layer's own copy engine does its job, with
// the source and destination exactly as the caller gave them, when the caller waits. Command
// lines are split into arguments and started with posix_spawnp, without a shell, with nothing on
// their standard streams (hidden) and with no descriptor of ours but those three.
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "common/xcopy_engine.h"
#include "platform/mbstring.h"
#include "platform/path.h"

extern char** environ;

namespace platform {
namespace {

constexpr long kWaitSliceNs = 100L * 1000 * 1000;  // 100 ms

// Blank-separated words; double quotes group blanks and are dropped. A backslash is a path
// separator here, never an escape.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        if (commandLine[i] == ' ' || commandLine[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        bool inQuotes = false;
        while (i < commandLine.size() && (inQuotes || (commandLine[i] != ' ' && commandLine[i] != '\t'))) {
            if (commandLine[i] == '"') inQuotes = !inQuotes;
            else word += commandLine[i];
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

struct Process::Impl {
    pid_t pid = -1;
    bool copy = false;  // the copy engine runs in Wait
    xcopy::Request request;
    int exitCode = -1;  // known already when the switches were refused
};

Process::~Process() { delete impl_; }

bool Process::Start(const std::string& commandLine, const char* systemTool) {
    delete impl_;
    impl_ = nullptr;
    if (systemTool != nullptr) return false;  // no system tools here: see StartSystemCopy

    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return false;
    if (FindChar(words[0], '\\') != npos) words[0] = NativePath(words[0]);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    impl_ = new Impl;
    impl_->pid = pid;
    return true;
}

bool Process::StartSystemCopy(const SystemCopy& copy) {
    delete impl_;
    impl_ = new Impl;
    impl_->copy = true;
    std::string error;
    if (xcopy::ParseSwitches(copy.switches, impl_->request, error)) {
        impl_->request.source = copy.source;
        // Into the folder: a trailing '/' is enough, and a backslash stays part of the name.
        impl_->request.destination = copy.destinationFolder;
        if (impl_->request.destination.empty() || impl_->request.destination.back() != '/') {
            impl_->request.destination += '/';
        }
        impl_->request.assumeFolder = true;
    } else {
        impl_->copy = false;
        impl_->exitCode = xcopy::kBadCommand;  // what xcopy says to a switch it does not know
    }
    return true;
}

int Process::Wait(const WhileWaiting& whileWaiting) {
    if (impl_ == nullptr) return -1;
    int exitCode = impl_->exitCode;
    if (impl_->copy) {
        // Hidden: nothing is printed, but what could not be written is kept with its reason.
        class Collector : public xcopy::Reporter {
        public:
            Collector(std::vector<CopyFailure>& failures, const WhileWaiting& whileWaiting)
                : failures_(failures), whileWaiting_(whileWaiting) {}
            void Failed(const std::string& destination, const std::string& reason) override {
                failures_.push_back({destination, reason});
            }
            void Advanced(std::size_t filesDone) override {
                if (whileWaiting_) whileWaiting_(WaitProgress{true, filesDone});
            }

        private:
            std::vector<CopyFailure>& failures_;
            const WhileWaiting& whileWaiting_;
        };
        copyFailures_.clear();
        Collector hidden(copyFailures_, whileWaiting);
        exitCode = xcopy::Run(impl_->request, hidden);
    }
    if (impl_->pid > 0) {
        int status = 0;
        pid_t done;
        for (;;) {
            done = waitpid(impl_->pid, &status, whileWaiting ? WNOHANG : 0);
            if (done < 0 && errno == EINTR) continue;
            if (done != 0) break;
            whileWaiting(WaitProgress{});  // still running
            const timespec slice{0, kWaitSliceNs};
            nanosleep(&slice, nullptr);
        }
        if (done == impl_->pid && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
        else if (done == impl_->pid && WIFSIGNALED(status)) exitCode = 128 + WTERMSIG(status);
    }
    delete impl_;
    impl_ = nullptr;
    return exitCode;
}

}  // namespace platform
