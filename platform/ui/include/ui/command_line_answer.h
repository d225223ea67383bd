#pragma once
// What a program answers on its own to a command line read against its modes: the usage for help,
// its name and version, a usage error. Help and the version go to the console; a program started
// without one (Windows, from a shortcut) shows them in a message box. A usage error only prints:
// an unattended run must never wait for a click.
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line_modes.h"

namespace ui {

// The exit code when the choice is help or the version (0) or a usage error (2); nothing when it
// chose a mode, which the program then runs.
std::optional<int> AnswerCommandLine(const platform::CommandLineChoice& choice, const std::vector<platform::ModeSpec>& modes);

// "NAME VERSION" from the program's version resource ("Example 1.0.0.1"): the product name
// (else the executable's name) and the file version; empty without a version resource.
std::string ProgramVersionText();

}  // namespace ui
