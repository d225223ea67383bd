#pragma once
// Tesslin's batch mode: "/batch FILE..." (on Linux also "--batch") splits each file with the saved
// settings (the defaults without a settings file), shows no dialog, and prints one line per file
// and a total line on the console. Existing output files are overwritten, as the dialog's split
// does. Wildcards in a name that is no existing file are expanded by the program (Windows shells
// leave them to it); the names found are split in name order.
#include <string>
#include <vector>

// Splits the files the words name (the words after the switch, tesslin_command_line.h) and returns
// the exit code: 0 every file split, 4 any file failed (the others are still split).
int RunBatchCommand(const std::vector<std::string>& words, const std::string& settingsPath);
