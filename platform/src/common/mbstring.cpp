// Whole-character string helpers over the lead-byte table of the active code page.
#include "platform/mbstring.h"

namespace platform {
namespace {

// Length in bytes of the character that starts at `i`: 2 for a lead byte followed by a trail
// byte, else 1 (a lead byte at the very end counts as one byte).
std::size_t CharLength(std::string_view s, std::size_t i) {
    if (i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i]))) return 2;
    return 1;
}

}  // namespace

std::size_t FindChar(std::string_view s, char c, std::size_t from) {
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        if (i >= from && s[i] == c) return i;
    }
    return npos;
}

std::size_t FindString(std::string_view s, std::string_view sub, std::size_t from) {
    if (sub.size() > s.size()) return npos;
    for (std::size_t i = 0; i + sub.size() <= s.size(); i += CharLength(s, i)) {
        if (i >= from && s.compare(i, sub.size(), sub) == 0) return i;
    }
    return npos;
}

std::size_t ReverseFindChar(std::string_view s, char c) {
    std::size_t found = npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        if (s[i] == c) found = i;
    }
    return found;
}

std::size_t ReverseFindString(std::string_view s, std::string_view sub) {
    if (sub.size() > s.size()) return npos;
    std::size_t found = npos;
    for (std::size_t i = 0; i + sub.size() <= s.size(); i += CharLength(s, i)) {
        if (s.compare(i, sub.size(), sub) == 0) found = i;
    }
    return found;
}

std::size_t LastCharPosition(std::string_view s) {
    std::size_t last = npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) last = i;
    return last;
}

void MakeUpper(std::string& s) {
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
    }
}

std::string ToUpper(std::string_view s) {
    std::string upper(s);
    MakeUpper(upper);
    return upper;
}

// Upper-casing never touches a lead byte, so equal texts have theirs in the same places, and the
// byte behind one is compared as it is.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (IsLeadByte(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (upper(x) != upper(y)) return false;
    }
    return true;
}

}  // namespace platform
