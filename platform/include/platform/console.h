#pragma once
// Text for the person who started the program from a console: the command-line modes (preview,
// check, batch) print their results here. A Windows GUI program has no console of its own, so it
// writes into its parent's; output redirected to a file or a pipe gets the UTF-8 bytes as they are.
#include <string_view>

namespace platform {

// Writes UTF-8 text (line ends included by the caller). False when there is nowhere to write:
// no redirected output and no parent console, or the write failed.
bool WriteConsoleText(std::string_view utf8);

}  // namespace platform
