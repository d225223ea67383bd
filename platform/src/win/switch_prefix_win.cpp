#include <string>

#include "common/switch_prefix.h"
#include "platform/command_line_modes.h"
#include "platform/file_system.h"

namespace platform {

std::optional<std::string_view> SwitchBody(std::string_view word) {
    if (!word.empty() && word[0] == '/') return word.substr(1);
    return std::nullopt;
}

bool IsShortHelpWord(std::string_view) { return false; }

bool SwitchLikeWordIsPath(std::string_view word) {
    // "/x" is always a switch here ("/help" must not become the root's folder named help).
    return !word.empty() && word[0] == '-' && PathExists(std::string(word));
}

std::string SwitchSpelling(std::string_view name) { return "/" + std::string(name); }

}  // namespace platform
