#include "platform/volume_space.h"

#include "../volume_free_bytes.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {

std::optional<std::uint64_t> FreeBytesOnVolume(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() && !IsDirectory(folder)) {
        const std::size_t last = LastSeparatorPosition(folder);
        if (last == std::string::npos) {
            folder = ".";  // a bare relative name lies in the current folder
            break;
        }
        // A separator at the start (or after a drive letter) names the root: kept.
        folder.resize(last == 0 || (last == 2 && folder[1] == ':') ? last + 1 : last);
        if (EndsWithSeparator(folder) && !IsDirectory(folder)) return std::nullopt;
    }
    if (folder.empty()) return std::nullopt;
    return detail::FolderFreeBytes(folder);
}

}  // namespace platform
