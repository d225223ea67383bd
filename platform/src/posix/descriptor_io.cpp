/*
 * Writes whole buffers to a descriptor and syncs the folder that holds a path.
 */
#include "posix/descriptor_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        // write may take only part of the bytes; the rest goes in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/a" gives "/", not an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncFolderOf(const std::string& path) {
    const int folder = open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    // Syncing the folder makes the file's name durable, not its contents.
    const bool synced = fsync(folder) == 0;
    close(folder);
    return synced;
}

}  // namespace platform::posix
