#pragma once
// Where a program keeps what it writes about its runs for the user who started it.
#include <string>
#include <string_view>

namespace platform {

// The per-user folder for the state of `programName` (not created here). Windows: the local
// application data folder, then `programName` ("...\AppData\Local\ExampleTool"). Linux:
// UserStateFolder ($XDG_STATE_HOME when it is an absolute path, else ~/.local/state), then the
// name in lower case ("~/.local/state/exampletool"). Empty when neither is known.
std::string ProgramStateFolder(std::string_view programName);

}  // namespace platform
