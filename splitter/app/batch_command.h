#pragma once
// Tesslin's batch mode: "/batch FILE..." (on Linux also "--batch") splits each file with the saved
// settings (the defaults without a settings file), shows no dialog, and prints one line per file
// and a total line on the console. Existing output files are overwritten, as the dialog's split
// does. Wildcards in a name that is no existing file are expanded by the program (Windows shells
// leave them to it); which files are split, and in what order, batch_inputs.h says.
#include <string>
#include <vector>

// Splits the files the words name (the words after the switch, tesslin_command_line.h) and returns
// the exit code: 0 every file split (also when a wildcard left every file it matched out), 4 any
// file failed (the others are still split).
int RunBatchCommand(const std::vector<std::string>& words, const std::string& settingsPath);
