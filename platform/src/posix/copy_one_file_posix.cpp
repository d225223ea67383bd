// CopyOneFile on Linux: the bytes in the kernel (copy_file_range, else read/write with a large
// buffer), then the modification time and, when asked, the read-only mark of the source.
#include "posix/copy_file_native.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/path.h"
#include "posix/descriptor_io.h"

namespace platform {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace

bool CopyNativeFile(const std::string& from, const std::string& target, const CopyNativeOptions& options) {
    // Without blocking: a pipe nobody writes to must not hold the copy; only plain files are copied.
    posix::Descriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
    posix::Descriptor destination(fd);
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

    if (!posix::CopyAllBytes(source.get(), destination.get(), sourceInfo.st_size)) return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, sourceInfo.st_mtim};
    if (futimens(destination.get(), times) != 0) return false;
    return destination.Close();
}

bool CopyOneFile(const std::string& from, const std::string& to) {
    return CopyNativeFile(NativePath(from), NativePath(to), CopyNativeOptions{true, true});
}

}  // namespace platform
