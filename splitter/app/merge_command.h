#pragma once
// Tesslin's merge mode: "/merge NAME_etc.EXT" (on Linux also "--merge") puts the remainder file
// and the program files beside it back together into NAME_merged.EXT, framed as the settings say.
#include <string>

#include "tesslin/split_settings.h"

// Runs the merge named by the command line (the mode tesslin_command_line.h chose) and tells the
// user how it went, and where the merged file differs from the original program by program, on
// the console it was started from (a message box without one). Returns the exit code: 0 merged, 2 no usable file named,
// 4 cannot be merged or not written.
int RunMergeCommand(const std::string& commandLine, tesslin::SplitSettings settings);
