// Linux paths: a backslash counts as a separator too (command files are written for Windows);
// the layer builds paths with '/'.
#include "platform/path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/mbstring.h"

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

namespace {

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

// Like GetFullPathName: joined with the current folder, then "." and ".." resolved by name.
std::string AbsolutePath(const std::string& path) {
    std::string native = NativePath(path);
    if (native.empty() || native[0] != '/') native = CurrentFolder() + "/" + native;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= native.size()) {
        std::size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        const std::string part = native.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string absolute;
    for (const std::string& part : parts) absolute += "/" + part;
    if (absolute.empty() || EndsWithSeparator(native)) absolute += '/';
    return absolute;
}

}  // namespace platform
