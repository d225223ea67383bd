#include "moravel/module_folder.h"

#include "platform/file_system.h"
#include "platform/path.h"

namespace moravel {

std::string FolderOfPath(const std::string& path) {
    const std::size_t cut = platform::LastSeparatorPosition(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string ModuleFolder() { return FolderOfPath(platform::ExecutablePath()); }

}  // namespace moravel
