#pragma once
// Lines for the console the program was started from (or its redirected output), as the commands
// without a dialog print them.
#include <string>

// Prints one line of text in the active code page (file names as they are), with its line end.
void PrintLine(const std::string& ansi);

// The file name of a path, without its folder.
std::string FileNameOf(const std::string& path);
