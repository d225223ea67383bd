#pragma once
// The beginning of a line decides whether it starts a program and which number that program has.
#include <cstddef>
#include <string_view>

namespace tesslin {

// How much of a line is looked at: the piece a 512-byte line buffer holds.
inline constexpr std::size_t kLineHeadSize = 511;

// First byte that is neither tab nor blank; 0 when there is none or it is the line end.
char LeadByte(std::string_view head);

// The number after the first `address` byte of the head, read as atoi reads it (white space,
// optional sign, digits; 0 without digits; clamped to the int range). 0 without such a byte.
int ProgramNumber(std::string_view head, char address);

}  // namespace tesslin
