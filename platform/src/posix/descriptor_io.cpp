/*
 * Moves bytes between open descriptors and syncs folders. CopyAllBytes leaves the work to the
 * kernel and falls back to CopyWithReadWrite, which passes each chunk to WriteAll. The transfer
 * loops start again on EINTR and report any other error as false.
 */
#include "posix/descriptor_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform::posix {

Descriptor::~Descriptor() {
    if (fd_ >= 0) close(fd_);
}

// Forgets the number before closing, so the destructor cannot close it again once another open has
// reused it. A second call closes -1 and returns false.
bool Descriptor::Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
}

namespace {

bool CopyWithReadWrite(int from, int to) {
    constexpr std::size_t kChunk = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const ssize_t got = read(from, buffer.get(), kChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, std::string_view(buffer.get(), static_cast<std::size_t>(got)))) return false;
    }
}

}  // namespace

bool CopyAllBytes(int from, int to, off_t size) {
    if (size <= 0) return CopyWithReadWrite(from, to);  // also files whose size says nothing (/proc)
    off_t copied = 0;
    for (;;) {
        const ssize_t put = copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(1) << 30, 0);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            // Falls back only while nothing is copied: both file offsets still stand at the start.
            if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                                errno == EOPNOTSUPP || errno == EBADF || errno == EPERM)) {
                return CopyWithReadWrite(from, to);
            }
            return false;
        }
        copied += put;
        // Zero means the source ended early, which counts as success. A 3 GiB file takes at least
        // three rounds.
        if (put == 0 || copied >= size) return true;  // the size seen at the start is copied
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as failure, since retrying without progress could loop forever.
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // A trailing slash counts: "a/b/" gives "a/b".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncFolderOf(const std::string& path) {
    const int folder = open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    const bool synced = fsync(folder) == 0;
    close(folder);
    return synced;
}

}  // namespace platform::posix
