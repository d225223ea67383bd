#pragma once
// "/undo [/dir=FOLDER]": puts the target back to the release before its last upgrade.
#include "platform/command_line_modes.h"

// Runs the undo the command line chose (moravel_command_line.h) and returns its exit code.
int RunUndoCommand(const platform::CommandLineChoice& command);
