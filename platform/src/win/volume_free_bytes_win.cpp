#include "../volume_free_bytes.h"

#include <windows.h>

#include "platform/path.h"

namespace platform::detail {

std::optional<std::uint64_t> FolderFreeBytes(const std::string& folder) {
    // What the caller may use: the quota, where one applies, is taken into account.
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExA(WithTrailingSeparator(folder).c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

}  // namespace platform::detail
