#include "relative_path.h"

#include <cstddef>

#include "platform/mbstring.h"

namespace moravel {

namespace {

bool IsSeparatorByte(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

enum class ComponentKind { Empty, Real, Parent };

// Windows drops trailing dots and blanks from a name, so ".. " or "..." reaches the parent just
// like "..". A component of dots and blanks only is therefore a parent reference when it holds two
// dots or more, and stands for the folder itself otherwise.
ComponentKind Classify(std::string_view component) {
    std::size_t dots = 0;
    for (char c : component) {
        if (c == '.') {
            ++dots;
        } else if (c != ' ') {
            return ComponentKind::Real;
        }
    }
    return dots >= 2 ? ComponentKind::Parent : ComponentKind::Empty;
}

}  // namespace

bool IsContainedRelativePath(std::string_view path) {
    if (path.empty() || IsSeparatorByte(path[0])) {
        return false;  // empty, absolute, or a network path
    }
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
        return false;  // a drive, with or without a folder after it
    }
    bool hasRealName = false;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i <= path.size()) {
        if (i == path.size() || IsSeparatorByte(path[i])) {
            switch (Classify(path.substr(start, i - start))) {
            case ComponentKind::Parent: return false;
            case ComponentKind::Real: hasRealName = true; break;
            case ComponentKind::Empty: break;
            }
            start = ++i;
        } else if (platform::IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            i += 2;  // the second byte is part of the character, whatever its value
        } else {
            ++i;
        }
    }
    return hasRealName;
}

}  // namespace moravel
