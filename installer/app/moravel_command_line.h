#pragma once
// Moravel's command line, read once into one mode: the dialog (no mode switch, "/log=FILE"),
// "/check", "/preview", "/seal", "/silent", "/undo", "/verify", or help, the version and usage errors. moravel_app.cpp
// runs the mode; the usage of every mode comes from this one table.
#include <string>
#include <vector>

#include "platform/command_line_modes.h"

namespace moravel {

const std::vector<platform::ModeSpec>& MoravelModes();

platform::CommandLineChoice ReadMoravelCommandLine(const std::string& commandLine);

}  // namespace moravel
