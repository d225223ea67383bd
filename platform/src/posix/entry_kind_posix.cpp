// What a name is on Linux: lstat, so that a link is seen as a link.
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/entry_kind.h"
#include "platform/path.h"
#include "posix/entry_kind_mode.h"

namespace platform {

EntryKind posix::EntryKindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::File;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (S_ISLNK(mode)) return EntryKind::Link;
    if (S_ISFIFO(mode)) return EntryKind::Fifo;
    if (S_ISSOCK(mode)) return EntryKind::Socket;
    // Character and block devices end here, and so does a mode that none of the tests above
    // matches.
    return EntryKind::Device;
}

EntryKind EntryKindOf(const std::string& path) { return LookAtName(path).kind; }

NameLook LookAtName(const std::string& path) {
    struct stat info;
    // Any lstat failure gives the default look, so a missing name and a folder that may not be
    // searched look the same.
    if (lstat(NativePath(path).c_str(), &info) != 0) return {};
    const EntryKind kind = posix::EntryKindOfMode(info.st_mode);
    return {kind, kind == EntryKind::File ? static_cast<std::uint64_t>(info.st_nlink) : 0};
}

std::string LinkDestination(const std::string& path) {
    const std::string native = NativePath(path);
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink(native.c_str(), buffer.data(), buffer.size());
        // Also the answer for a name that is not a link.
        if (length < 0) return std::string();
        // readlink cuts a long text without an error, so a full buffer may hold only part: 255
        // bytes are accepted, 256 lead to another try with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
