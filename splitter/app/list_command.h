#pragma once
// Tesslin's list mode: "/list FILE" (on Linux also "--list") prints what a split of FILE with the
// saved settings (the defaults without a settings file) would write, and writes nothing: one line
// per program file in input order, the remainder file's line, the warnings a split would give
// (split_plan.h), and a closing count.
#include <string>
#include <vector>

// Lists the file the one word names and returns the exit code: 0 listed, 2 not one file named,
// 4 the file cannot be read.
int RunListCommand(const std::vector<std::string>& words, const std::string& settingsPath);
