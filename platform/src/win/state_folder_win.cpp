// The local application data folder as %LOCALAPPDATA% names it (set for every logged-on user;
// shell32 stays unlinked, as elsewhere in the programs).
#include <cstdlib>

#include "platform/state_folder.h"

namespace platform {

std::string ProgramStateFolder(std::string_view programName) {
    const char* local = std::getenv("LOCALAPPDATA");
    if (local == nullptr || local[0] == '\0') return {};
    std::string base = local;
    if (base.back() != '\\' && base.back() != '/') base += '\\';
    return base + std::string(programName);
}

}  // namespace platform
