#pragma once
// What starts a switch on this system: '/' everywhere, and "--" too on Linux.
#include <optional>
#include <string_view>

namespace platform {

// The word without its switch prefix, or nothing when it has none this system accepts.
std::optional<std::string_view> SwitchBody(std::string_view word);

}  // namespace platform
