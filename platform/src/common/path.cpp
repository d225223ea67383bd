// Separator handling that works on whole characters (a trail byte 0x5C is no separator).
#include "platform/path.h"

#include "platform/mbstring.h"

namespace platform {

bool EndsWithSeparator(std::string_view path) {
    const std::size_t last = LastCharPosition(path);
    return last != npos && last + 1 == path.size() && IsPathSeparator(path[last]);
}

std::string WithTrailingSeparator(std::string folder) {
    if (!EndsWithSeparator(folder)) folder += PathSeparator();
    return folder;
}

std::size_t LastSeparatorPosition(std::string_view path) {
    std::size_t found = npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
        } else if (IsPathSeparator(path[i])) {
            found = i;
        }
    }
    return found;
}

}  // namespace platform
