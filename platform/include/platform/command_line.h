#pragma once
// The command line split into words as Windows programs split it; command_line_modes.h reads the
// words against a program's modes.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Blanks (space, tab) separate words; double quotes group blanks into a word and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace platform
