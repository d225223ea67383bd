#pragma once
// "/silent [/dir=FOLDER] [/log=FILE] [/wait=SECONDS]": the whole upgrade without a window or a
// message box. The messages go to the journal and to the console (when there is one). "/wait":
// how long to wait, in all, while another Moravel runs and then while other programs hold files
// of the target, before giving up (exit code 5, nothing changed).
#include <optional>
#include <string>

#include "platform/command_line_modes.h"

// What a silent run is asked to do, as the command line gives it.
struct SilentRequest {
    std::optional<std::string> target;   // "/dir=FOLDER"; else the remembered folder
    std::string logFile;                 // "/log=FILE"; empty: the default place
    std::optional<unsigned> waitSeconds;  // "/wait=SECONDS": how long to wait for another run
};

// Runs the silent upgrade the command line chose (moravel_command_line.h) and returns its exit code.
int RunSilentCommand(const platform::CommandLineChoice& command);
