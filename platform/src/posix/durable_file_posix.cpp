// The durable write on Linux: a rename is atomic but neither the new file's bytes nor the rename
// reach the disk before the kernel decides to write them, so both are synced before it returns.
#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/path.h"
#include "posix/descriptor_io.h"

namespace platform {

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
    const std::string native = NativePath(path);
    const std::string temporary = native + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    bool written = posix::WriteAll(fd, bytes) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), native.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return posix::SyncFolderOf(native);
}

}  // namespace platform
