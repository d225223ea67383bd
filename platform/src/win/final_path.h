#pragma once
// The system's own name of what a path leads to, every link and junction followed.
#include <string>

namespace platform::win {

// As GetFinalPathNameByHandle gives it ("\\?\C:\..." or "\\?\UNC\server\share\..."); empty when
// the path cannot be opened or the name is too long.
std::string FinalPathName(const std::string& path);

}  // namespace platform::win
