#pragma once
// String helpers that work on whole characters of the active 8-bit code page: a match never
// starts on the second byte of a double-byte character (in code page 932, 0x83 0x5C is one
// character whose second byte happens to be a backslash).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t npos = std::string_view::npos;

// True when `c` begins a double-byte character in the active code page
// (Windows: the system's ANSI code page; Linux: Shift_JIS/CP932 locales, else never).
bool IsLeadByte(unsigned char c);

std::size_t FindChar(std::string_view s, char c, std::size_t from = 0);
std::size_t FindString(std::string_view s, std::string_view sub, std::size_t from = 0);
std::size_t ReverseFindChar(std::string_view s, char c);
std::size_t ReverseFindString(std::string_view s, std::string_view sub);
// Start of the last whole character, npos for an empty string.
std::size_t LastCharPosition(std::string_view s);
// Upper-cases a to z; the second bytes of double-byte characters are left alone.
void MakeUpper(std::string& s);
std::string ToUpper(std::string_view s);
// As ToUpper(a) == ToUpper(b), without building the strings.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
