// SHA-256 on Linux: Nettle's implementation over the file's bytes.
#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/path.h"
#include "sha256_digest.h"

namespace platform::detail {

bool FileSha256Bytes(const std::string& path, Sha256Bytes& digest) {
    // Not following a link, and not waiting on a FIFO: its kind is judged on the open descriptor.
    const int fd = open(NativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    sha256_ctx context;
    sha256_init(&context);
    std::vector<unsigned char> buffer(1 << 18);
    while (ok) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        sha256_update(&context, static_cast<std::size_t>(got), buffer.data());
    }
    close(fd);
    if (ok) sha256_digest(&context, SHA256_DIGEST_SIZE, digest.data());
    return ok;
}

}  // namespace platform::detail
