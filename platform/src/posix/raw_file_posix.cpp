// The raw file under TextFile on Linux. Sharing is denied with locks that belong to the open
// file description, so two opens exclude each other whether they are in one process or two:
// flock(LOCK_EX), which takes no notice of the access mode (an fcntl write lock needs a
// descriptor open for writing, so it could not keep two readers apart), and an OFD record lock
// (F_OFD_SETLK) over the whole file for programs that use POSIX record locks.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path.h"
#include "posix/descriptor_io.h"
#include "raw_file.h"

namespace platform::internal {
namespace {

int Fd(RawFile file) { return static_cast<int>(file); }

// Linux hands over at most this much in one read, however much is asked for.
constexpr std::size_t kLargestRead = 0x7ffff000;

bool LockExclusively(int fd, bool writable) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct flock lock = {};
    lock.l_type = writable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

RawFile RawOpen(const std::string& path, RawOpenMode mode) {
    // O_NONBLOCK: opening a pipe without a writer, or a device that waits for a line, returns at
    // once; such a file is refused below anyway. It stays set: on a regular file, the only kind
    // kept open, reads and writes take no notice of it.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
        case RawOpenMode::Read: flags |= O_RDONLY; break;
        case RawOpenMode::Check: flags |= O_RDONLY | O_NOATIME; break;
        case RawOpenMode::Write: flags |= O_RDWR | O_CREAT; break;
        case RawOpenMode::Update: flags |= O_RDWR; break;
    }
    const std::string native = NativePath(path);
    int fd = open(native.c_str(), flags, 0666);
    // Only the owner may leave the access time alone; anyone else reads as usual.
    if (fd < 0 && errno == EPERM && (flags & O_NOATIME) != 0) fd = open(native.c_str(), flags & ~O_NOATIME, 0666);
    if (fd < 0) return kInvalidRawFile;
    struct stat info;
    const bool writable = mode != RawOpenMode::Read && mode != RawOpenMode::Check;
    // The owner's permission bits decide, root included: a file without the owner's read bit is
    // unreadable and one without the write bit read-only for everyone.
    int refusal = 0;  // the errno a refusal leaves, as a failed open would
    if (fstat(fd, &info) != 0) {
        refusal = errno;
    } else if (!S_ISREG(info.st_mode)) {
        refusal = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else if ((info.st_mode & S_IRUSR) == 0 || (writable && (info.st_mode & S_IWUSR) == 0)) {
        refusal = EACCES;
    }
    const bool refused = refusal != 0;
    if (refused) errno = refusal;
    // Empty the file only once it is ours.
    if (refused || !LockExclusively(fd, writable) ||
        (mode == RawOpenMode::Write && info.st_size > 0 && ftruncate(fd, 0) != 0)) {
        const int error = errno;  // the caller's record says why, not the close
        close(fd);
        errno = error;
        return kInvalidRawFile;
    }
    return fd;
}

std::ptrdiff_t RawRead(RawFile file, void* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const std::size_t wanted = size - total;
        const ssize_t got = read(Fd(file), static_cast<char*>(buffer) + total, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return total > 0 ? static_cast<std::ptrdiff_t>(total) : -1;
        total += static_cast<std::size_t>(got);
        // Only regular files are open, and they come short only at their end (or past the
        // system's largest read): asking again would cost a call per file to hear so.
        if (static_cast<std::size_t>(got) < wanted && (got == 0 || wanted <= kLargestRead)) break;
    }
    return static_cast<std::ptrdiff_t>(total);
}

bool RawWrite(RawFile file, const void* data, std::size_t size) {
    return posix::WriteAll(Fd(file), std::string_view(static_cast<const char*>(data), size));
}

bool RawSeek(RawFile file, std::uint64_t offset) {
    return lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(-1);
}

bool RawSeekToEnd(RawFile file, std::uint64_t& offset) {
    const off_t end = lseek(Fd(file), 0, SEEK_END);
    if (end == static_cast<off_t>(-1)) return false;
    offset = static_cast<std::uint64_t>(end);
    return true;
}

bool RawTruncate(RawFile file) { return ftruncate(Fd(file), 0) == 0 && RawSeek(file, 0); }

bool RawSync(RawFile file) {
    if (fsync(Fd(file)) == 0) return true;
    return errno == EINVAL || errno == EROFS;  // devices and pipes cannot be synced
}

bool RawClose(RawFile file) {
    if (file == kInvalidRawFile) return true;
    // Linux releases the descriptor even when close reports EINTR; only other errors lose data.
    return close(Fd(file)) == 0 || errno == EINTR;
}

}  // namespace platform::internal
