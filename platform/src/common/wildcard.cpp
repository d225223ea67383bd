/*
 * Matches names against '*' and '?' patterns one whole character at a time, so that a trail byte
 * is never taken for a wildcard or a letter.
 */
#include "common/wildcard.h"

#include "platform/mbstring.h"

namespace platform::internal {
namespace {

std::size_t CharLength(std::string_view s, std::size_t i) {
    return i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
}

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameChar(std::string_view a, std::size_t i, std::size_t lengthA, std::string_view b,
              std::size_t j, std::size_t lengthB) {
    if (lengthA != lengthB) return false;
    if (lengthA == 1) return FoldCase(a[i]) == FoldCase(b[j]);
    // Two-byte characters must agree exactly; folding could alter a trail byte in the letter
    // range.
    return a.compare(i, lengthA, b.substr(j, lengthB)) == 0;
}

}  // namespace

bool HasWildcard(std::string_view pattern) {
    return FindChar(pattern, '*') != npos || FindChar(pattern, '?') != npos;
}

// "*.*" needs its own case: matched literally, it would refuse names without a dot.
bool MatchesEverything(std::string_view pattern) { return pattern == "*" || pattern == "*.*"; }

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (MatchesEverything(pattern)) return true;
    // Greedy match with one backtrack point: the position after the last '*'.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        const std::size_t nameLength = CharLength(name, n);
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t patternLength = CharLength(pattern, p);
            // '?' takes a two-byte character whole, so the two indexes may advance by different
            // amounts.
            if ((patternLength == 1 && pattern[p] == '?') ||
                SameChar(pattern, p, patternLength, name, n, nameLength)) {
                p += patternLength;
                n += nameLength;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // Lets the last '*' take one more character and retries behind it: for "*ab" and "aab",
        // 'b' fails at index 1, so matching restarts there and succeeds.
        p = starP;
        starN += CharLength(name, starN);
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace platform::internal
