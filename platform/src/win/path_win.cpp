// Windows paths: the backslash is the only separator, and paths are used as given.
#include "platform/path.h"

#include <windows.h>

namespace platform {

char PathSeparator() { return '\\'; }

bool IsPathSeparator(char c) { return c == '\\'; }

std::string NativePath(std::string_view path) { return std::string(path); }

std::string AbsolutePath(const std::string& path) {
    std::string buffer(MAX_PATH, '\0');
    DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length >= buffer.size()) {  // too small: length is the size needed
        buffer.assign(length, '\0');
        length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    }
    if (length == 0 || length >= buffer.size()) return path;
    buffer.resize(length);
    return buffer;
}

bool WithinPathLimit(std::string_view path) { return path.size() < MAX_PATH; }

}  // namespace platform
