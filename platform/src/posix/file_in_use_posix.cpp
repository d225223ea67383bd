// Files held by other programs on Linux: the locks of our exclusive opens (raw_file_posix.cpp)
// looked at without taking them for long, and the processes that have the file open, from /proc.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "platform/file_in_use.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "posix/descriptor_io.h"

namespace platform {

namespace {

bool AllDigits(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// Whether process `pid` has the file (device, inode) open.
bool ProcessHasOpen(const std::string& pid, const struct stat& file) {
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* folder = opendir(fds.c_str());
    if (folder == nullptr) return false;  // another user's process, or gone
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        if (!AllDigits(entry->d_name)) continue;
        struct stat info;
        if (stat((fds + "/" + entry->d_name).c_str(), &info) == 0 && info.st_dev == file.st_dev &&
            info.st_ino == file.st_ino) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

}  // namespace

bool IsHeldByAnotherProgram(const std::string& path) {
    posix::Descriptor fd(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info;
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    flock(fd.get(), LOCK_UN);
    // A record lock of anyone (ours are over the whole file) conflicts with a write lock.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

std::vector<std::string> ProgramsHolding(const std::string& path) {
    std::vector<std::string> names;
    struct stat file;
    if (stat(NativePath(path).c_str(), &file) != 0) return names;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return names;
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(proc)) {
        if (!AllDigits(entry->d_name) || entry->d_name == self || !ProcessHasOpen(entry->d_name, file)) continue;
        std::ifstream comm(std::string("/proc/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && !name.empty() &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    closedir(proc);
    return names;
}

bool LastFailureIsBriefHold() {
    return errno == EWOULDBLOCK || errno == EAGAIN || errno == EBUSY || errno == EACCES;
}

bool ReplaceFileRetrying(const std::string& from, const std::string& to, const RetryNote& note) {
    return RetryBriefHolds(
        [&] {
            if (IsHeldByAnotherProgram(from)) {
                errno = EBUSY;
                return false;
            }
            return ReplaceFile(from, to);
        },
        note);
}

bool UnlinkRetrying(const std::string& path, const RetryNote& note) {
    // A read-only file stays read-only however long one waits.
    if (IsReadOnly(path)) return Unlink(path);
    return RetryBriefHolds(
        [&] {
            if (IsHeldByAnotherProgram(path)) {
                errno = EBUSY;
                return false;
            }
            return Unlink(path);
        },
        note);
}

}  // namespace platform
