#pragma once
// File-name patterns of the find loop: '*' matches any run of characters, '?' one character;
// letters compare without regard to case, as on Windows.
#include <string_view>

namespace platform::internal {

bool HasWildcard(std::string_view pattern);
// True for the patterns that take every entry ("*" and "*.*").
bool MatchesEverything(std::string_view pattern);
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform::internal
