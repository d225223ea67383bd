// Flushing on Linux: syncfs writes back one file system only (sync would wait for every disk of
// the machine), and since Linux 5.8 it reports a write-back error of that file system.
#include "platform/flush.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/path.h"
#include "posix/descriptor_io.h"

namespace platform {
namespace {

// Without blocking: opening a FIFO must not wait for a writer.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool SyncOpened(int fd, bool wholeFileSystem) {
    posix::Descriptor opened(fd);
    if (opened.get() < 0) return false;
    return (wholeFileSystem ? syncfs(opened.get()) : fsync(opened.get())) == 0;
}

}  // namespace

bool FlushFileSystemOf(const std::string& path) {
    return SyncOpened(open(NativePath(path).c_str(), kOpenFlags), true);
}

bool FlushFiles(const std::vector<std::string>& files) {
    bool flushed = true;
    std::set<std::string> folders;
    for (const std::string& file : files) {
        const std::string native = NativePath(file);
        struct stat info;
        if (lstat(native.c_str(), &info) != 0) {
            flushed = false;
            continue;
        }
        // A link has no data of its own to flush: its folder holds it.
        if (!S_ISLNK(info.st_mode) && !SyncOpened(open(native.c_str(), kOpenFlags | O_NOFOLLOW), false)) flushed = false;
        folders.insert(posix::ParentFolder(native));
    }
    for (const std::string& folder : folders) {
        if (!SyncOpened(open(folder.c_str(), kOpenFlags | O_DIRECTORY), false)) flushed = false;
    }
    return flushed;
}

}  // namespace platform
