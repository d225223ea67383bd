#pragma once
// What starts a switch on this system: '/' everywhere, and "--" too on Linux.
#include <optional>
#include <string_view>

namespace platform {

// The word without its switch prefix, or nothing when it has none this system accepts.
std::optional<std::string_view> SwitchBody(std::string_view word);

// A help word of this system's own beyond "/?" and "/help": "-h" on Linux.
bool IsShortHelpWord(std::string_view word);

// Whether a word that looks like a switch names a path instead, where a mode takes paths: on Linux
// one that names an existing file or folder, or that starts with '/' and holds a further '/'; on
// Windows, where '/' always starts a switch, one starting with '-' that names an existing file or
// folder.
bool SwitchLikeWordIsPath(std::string_view word);

}  // namespace platform
