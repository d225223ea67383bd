#pragma once
// The beginning of a line decides whether it starts a program and which number that program has.
#include <cstddef>
#include <string_view>

namespace tesslin {

// How much of a line is looked at: the piece a 512-byte line buffer holds.
inline constexpr std::size_t kLineHeadSize = 511;

// The head of the line at `start` as text mode reads it, from the `available` bytes there: up to
// and with its line end, at most kLineHeadSize bytes. With `crLf` the bytes hold a line end as
// CR LF (TextFile::ReadTextCrLf) or, read as stored, as CR LF or a LF alone; a head of full size
// then needs one byte more to show whether a CR LF ends it, and a head that a CR LF ends is copied
// to `scratch` (kLineHeadSize bytes) in text-mode form.
std::string_view TextLineHead(const char* start, std::size_t available, bool crLf, char* scratch);

// First byte that is neither tab nor blank; 0 when there is none or it is the line end.
char LeadByte(std::string_view head);

// The number after the first `address` byte of the head, read as atoi reads it (white space,
// optional sign, digits; 0 without digits; clamped to the int range). 0 without such a byte.
int ProgramNumber(std::string_view head, char address);

}  // namespace tesslin
