#pragma once
// "/preview [/undo] [/dir=FOLDER] [/out=FILE]": prints the plan of the upgrade instead of showing
// the dialog.
#include "platform/command_line_modes.h"

// Runs the preview the command line chose (moravel_command_line.h) and returns its exit code.
int RunPreviewCommand(const platform::CommandLineChoice& command);
