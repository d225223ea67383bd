#pragma once
// Tesslin's command line, read once into one mode: the dialog with an input path (and the host
// application's run marker, input_path.h), "/merge NAME_etc.EXT", "/batch FILE...", "/list FILE", or help, the
// version and usage errors. tesslin_app.cpp runs the mode; the usage of every mode comes from this
// one table.
#include <string>
#include <vector>

#include "platform/command_line_modes.h"

const std::vector<platform::ModeSpec>& TesslinModes();

// A line whose input path (InputPathFromCommandLine) names an existing file or folder is the
// dialog's whatever its words look like; only the text before the run marker is read, as the host
// application may put anything after it.
platform::CommandLineChoice ReadTesslinCommandLine(const std::string& commandLine);
