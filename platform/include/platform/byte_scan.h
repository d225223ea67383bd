#pragma once
// Searches for a byte by the byte next to it, many bytes at a time with the processor's vector
// instructions (AVX2 where it has them, else SSE2, else one byte at a time): text scanners use
// them to pass over the many copies of a byte that cannot matter where they stand.
#include <cstddef>

namespace platform {

// First position p in [from, end) where text[p] is `first` and text[p + 1] is `secondA` or
// `secondB`, or where p is end - 1 and text[p] is `first` (what follows is not known yet);
// `end` when there is none.
std::size_t FindBytePair(const char* text, std::size_t from, std::size_t end, char first, char secondA,
                         char secondB);

// First position p in [from, end) where text[p] is `value` and p is 0 or text[p - 1] is one of
// `beforeA`, `beforeB`, `beforeC` (text[from - 1] is read when from > 0); `end` when there is none.
std::size_t FindByteAfter(const char* text, std::size_t from, std::size_t end, char value, char beforeA,
                          char beforeB, char beforeC);

}  // namespace platform
