// CopyOneFile on Linux: the bytes in the kernel (copy_file_range, else read/write with a large
// buffer), then the modification time and, when asked, the read-only mark of the source.
#include "posix/copy_file_native.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/file_system.h"
#include "platform/path.h"
#include "posix/descriptor_io.h"

namespace platform {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool CopyWithReadWrite(int from, int to) {
    constexpr std::size_t kChunk = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const ssize_t got = read(from, buffer.get(), kChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!posix::WriteAll(to, std::string_view(buffer.get(), static_cast<std::size_t>(got)))) return false;
    }
}

// Copies the whole of `from` (its size `size` as seen at the start) into the empty `to`.
bool CopyBytes(int from, int to, off_t size) {
    if (size <= 0) return CopyWithReadWrite(from, to);  // also files whose size says nothing (/proc)
    off_t copied = 0;
    for (;;) {
        const ssize_t put = copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(1) << 30, 0);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                                errno == EOPNOTSUPP || errno == EBADF || errno == EPERM)) {
                return CopyWithReadWrite(from, to);
            }
            return false;
        }
        copied += put;
        if (put == 0 || copied >= size) return true;  // the size seen at the start is copied
    }
}

}  // namespace

bool CopyNativeFile(const std::string& from, const std::string& target, const CopyNativeOptions& options) {
    // Without blocking: a pipe nobody writes to must not hold the copy; only plain files are copied.
    FileDescriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat sourceInfo;
    if (source.get() < 0 || fstat(source.get(), &sourceInfo) != 0) return false;
    if (!S_ISREG(sourceInfo.st_mode)) {
        errno = EINVAL;  // no system call failed: say why for the caller's record
        return false;
    }

    // Not O_TRUNC: the target is emptied only once it is known not to be the source itself.
    const mode_t newMode = options.keepReadOnly ? sourceInfo.st_mode & 0777 : (sourceInfo.st_mode & 0777) | S_IWUSR;
    const int noFollow = options.followTargetLink ? 0 : O_NOFOLLOW;
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | noFollow, newMode);
    if (fd < 0 && errno == EACCES) {
        // A read-only target that we may not open: give it its write bit and try again.
        struct stat targetInfo;
        if ((options.followTargetLink ? stat(target.c_str(), &targetInfo) : lstat(target.c_str(), &targetInfo)) == 0 &&
            S_ISREG(targetInfo.st_mode) &&
            chmod(target.c_str(), (targetInfo.st_mode | S_IWUSR) & 07777) == 0) {
            fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | noFollow);
        }
    }
    FileDescriptor destination(fd);
    struct stat targetInfo;
    if (destination.get() < 0 || fstat(destination.get(), &targetInfo) != 0) return false;
    if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino) {
        errno = EINVAL;
        return false;
    }
    if (targetInfo.st_size > 0 && ftruncate(destination.get(), 0) != 0) return false;

    // The target is read-only afterwards exactly when the source is and its mark is kept.
    const bool sourceReadOnly = options.keepReadOnly && (sourceInfo.st_mode & S_IWUSR) == 0;
    const bool targetReadOnly = (targetInfo.st_mode & S_IWUSR) == 0;
    if (sourceReadOnly != targetReadOnly) {
        const mode_t mode = sourceReadOnly ? (targetInfo.st_mode & ~kWriteBits) : (targetInfo.st_mode | S_IWUSR);
        if (fchmod(destination.get(), mode & 07777) != 0) return false;
    }

    if (!CopyBytes(source.get(), destination.get(), sourceInfo.st_size)) return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, sourceInfo.st_mtim};
    if (futimens(destination.get(), times) != 0) return false;
    return destination.Close();
}

bool CopyOneFile(const std::string& from, const std::string& to) {
    return CopyNativeFile(NativePath(from), NativePath(to), CopyNativeOptions{true, true});
}

}  // namespace platform
