#include "platform/private_path.h"

#include <windows.h>

namespace platform {

bool OnlyThisUserMayChange(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool KeepToThisUser(const std::string& path) { return OnlyThisUserMayChange(path); }

}  // namespace platform
