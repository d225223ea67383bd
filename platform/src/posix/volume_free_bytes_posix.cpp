#include "../volume_free_bytes.h"

#include <sys/statvfs.h>

#include "platform/path.h"

namespace platform::detail {

std::optional<std::uint64_t> FolderFreeBytes(const std::string& folder) {
    struct statvfs volume {};
    if (statvfs(NativePath(folder).c_str(), &volume) != 0) return std::nullopt;
    // The blocks an unprivileged writer may use, in the unit the counts are given in.
    return static_cast<std::uint64_t>(volume.f_bavail) * static_cast<std::uint64_t>(volume.f_frsize);
}

}  // namespace platform::detail
