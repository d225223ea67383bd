#pragma once
// "/verify [/dir=FOLDER]": compares the installed folder with the package beside the program and
// prints each difference instead of showing the dialog.
#include "platform/command_line_modes.h"

// Runs the check the command line chose (moravel_command_line.h) and returns its exit code: 0 when
// the folder is as the package leaves it, 4 with differences, 2 or 3 as the preview refuses.
int RunVerifyCommand(const platform::CommandLineChoice& command);
