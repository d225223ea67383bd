#pragma once
// The command line of the programs' modes beside their dialogs: words split as Windows programs
// split them, switches "/name" and "/name=value" (on Linux also "--name" and "--name=value").
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Blanks (space, tab) separate words; double quotes group blanks into a word and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

struct CommandLineSwitch {
    std::string name;   // as known to the program (lower case)
    std::string value;  // the text after '=', empty without one
    bool hasValue = false;
};

// The switch a word spells, when its name (compared without regard to ASCII case) is one of
// `known`. Only known names count, so that a Linux path such as "/tmp/a.nc" stays an argument.
std::optional<CommandLineSwitch> ParseSwitch(std::string_view word, std::initializer_list<std::string_view> known);

}  // namespace platform
