// The XDG state folder (UserStateFolder: $XDG_STATE_HOME when it is an absolute path, else
// ~/.local/state), then the program's name in lower case.
#include <cctype>

#include "platform/file_system.h"
#include "platform/state_folder.h"

namespace platform {

std::string ProgramStateFolder(std::string_view programName) {
    const std::string base = UserStateFolder();
    if (base.empty()) return {};
    std::string name(programName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base + "/" + name;
}

}  // namespace platform
