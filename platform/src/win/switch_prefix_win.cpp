#include "common/switch_prefix.h"

namespace platform {

std::optional<std::string_view> SwitchBody(std::string_view word) {
    if (!word.empty() && word[0] == '/') return word.substr(1);
    return std::nullopt;
}

}  // namespace platform
