// Linux paths: a backslash counts as a separator too (command files are written for Windows);
// the layer builds paths with '/'.
#include "platform/path.h"

#include <climits>

#include "platform/mbstring.h"
#include "posix/absolute_path.h"

namespace platform {

char PathSeparator() { return '/'; }

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string NativePath(std::string_view path) {
    std::string native(path);
    for (std::size_t i = 0; i < native.size(); ++i) {
        if (i + 1 < native.size() && IsLeadByte(static_cast<unsigned char>(native[i]))) {
            ++i;  // a trail byte 0x5C is part of its character
        } else if (native[i] == '\\') {
            native[i] = '/';
        }
    }
    return native;
}

// Like GetFullPathName: joined with the current folder, then "." and ".." resolved by name.
std::string AbsolutePath(const std::string& path) {
    const std::string native = NativePath(path);
    std::string absolute = posix::LexicallyAbsolute(native);
    if (absolute.empty() || EndsWithSeparator(native)) absolute += '/';
    return absolute;
}

bool WithinPathLimit(std::string_view path) {
    if (path.size() >= PATH_MAX) return false;
    std::size_t part = 0;
    for (const char c : path) {
        part = IsPathSeparator(c) ? 0 : part + 1;
        if (part > NAME_MAX) return false;
    }
    return true;
}

}  // namespace platform
