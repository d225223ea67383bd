#pragma once
// "/silent [/dir=FOLDER] [/log=FILE] [/wait=SECONDS]": the whole upgrade without a window or a
// message box. The messages go to the journal and to the console (when there is one). "/wait":
// how long to wait while another Moravel runs before giving up (exit code 5).
#include <string>

// True when the command line asks for a silent run; `exitCode` then holds how it ended.
bool RunSilentCommand(const std::string& commandLine, int& exitCode);

// The file "/log=FILE" names on the command line, empty without one (the default place).
std::string JournalFileSwitch(const std::string& commandLine);
