// File identity on Linux: the device and the inode.
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {

// Inode numbers are unique only within one device, so both values must be compared. stat follows
// links: a link and its target give the same identity.
bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0) return false;
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

// A count above 1 on a regular file means that it has other names.
bool GetHardLinkCount(const std::string& path, std::uint64_t& count) {
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0) return false;
    count = static_cast<std::uint64_t>(info.st_nlink);
    return true;
}

}  // namespace platform
