// The XDG state folder: $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
#include <cctype>
#include <cstdlib>

#include "platform/state_folder.h"

namespace platform {

std::string ProgramStateFolder(std::string_view programName) {
    std::string base;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return {};
        base = std::string(home) + "/.local/state";
    }
    std::string name(programName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base + "/" + name;
}

}  // namespace platform
