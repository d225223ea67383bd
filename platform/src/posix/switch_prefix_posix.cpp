#include <string>

#include "common/switch_prefix.h"
#include "platform/command_line_modes.h"
#include "platform/file_system.h"

namespace platform {

std::optional<std::string_view> SwitchBody(std::string_view word) {
    if (word.substr(0, 2) == "--") return word.substr(2);
    if (!word.empty() && word[0] == '/') return word.substr(1);
    return std::nullopt;
}

bool IsShortHelpWord(std::string_view word) { return word == "-h"; }

bool SwitchLikeWordIsPath(std::string_view word) {
    // "/home/a/P.NC" is a path even before it exists; no switch name holds a '/'.
    if (!word.empty() && word[0] == '/' && word.find('/', 1) != std::string_view::npos) return true;
    return PathExists(std::string(word));
}

std::string SwitchSpelling(std::string_view name) { return "--" + std::string(name); }

}  // namespace platform
