/*
 * Searches a byte range for a byte judged together with its neighbour: a byte followed by one of
 * two others, or preceded by one of three. Each search hands one position, `at`, down a chain of
 * stages: 32 bytes at a time where the processor has AVX2, then 16 with SSE2, then byte by byte. A
 * vector stage returns either a match or the place where it stopped, without saying which, so the
 * next stage tests that position again. "Not found" is `end`, not npos.
 */
#include "platform/byte_scan.h"

#include <cstring>

#include "cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if MT_HAVE_AVX2_CODE
#include <immintrin.h>
#endif

namespace platform {

namespace {

// The next copy of `c` in [at, end), or `end`.
std::size_t NextCopy(const char* text, std::size_t at, std::size_t end, char c) {
    // `at` must not lie beyond `end`, or the length wraps round to a huge number; both callers
    // test at < end first.
    const void* found = std::memchr(text + at, c, end - at);
    return found == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(found) - text);
}

// The vector loops stop where fewer than a vector's width of positions (and the byte after them,
// or before) are left; the plain loops finish from there.

#if MT_HAVE_AVX2_CODE
MT_TARGET_AVX2 std::size_t PairAvx2(const char* text, std::size_t at, std::size_t end, char first, char a, char b) {
    const __m256i firsts = _mm256_set1_epi8(first);
    const __m256i as = _mm256_set1_epi8(a);
    const __m256i bs = _mm256_set1_epi8(b);
    // 33 rather than 32, because `next` reads one byte further than `here`. With at = 0 and end =
    // 40 the loop tests positions 0 to 31 and reads bytes 0 to 32; at = 32 would need 65 bytes, so
    // it stops there.
    for (; at + 33 <= end; at += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at + 1));
        const __m256i seconds = _mm256_or_si256(_mm256_cmpeq_epi8(next, as), _mm256_cmpeq_epi8(next, bs));
        const unsigned mask =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(here, firsts), seconds)));
        // Bit i stands for position at + i, so the lowest set bit is the earliest match: a mask of
        // 0x28 (bits 3 and 5) gives at + 3. The zero test must come first, as __builtin_ctz has no
        // defined result for 0.
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return at;
}

// Needs at >= 1, since it loads from text + at - 1; FindByteAfter settles position 0 before the
// call.
MT_TARGET_AVX2 std::size_t AfterAvx2(const char* text, std::size_t at, std::size_t end, char value, char a, char b,
                                     char c) {
    const __m256i values = _mm256_set1_epi8(value);
    const __m256i as = _mm256_set1_epi8(a);
    const __m256i bs = _mm256_set1_epi8(b);
    const __m256i cs = _mm256_set1_epi8(c);
    for (; at + 32 <= end; at += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
        const unsigned found = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, values)));
        if (found == 0) continue;  // the common case: the byte itself is not here
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at - 1));
        const __m256i allowed = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(before, as), _mm256_cmpeq_epi8(before, bs)),
                                                _mm256_cmpeq_epi8(before, cs));
        // `before` is loaded one byte earlier, so its lane i holds the byte in front of position
        // at + i. Both masks therefore number the same positions and can be combined directly.
        const unsigned mask = found & static_cast<unsigned>(_mm256_movemask_epi8(allowed));
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return at;
}
#endif

#if defined(__SSE2__)
std::size_t PairSse2(const char* text, std::size_t at, std::size_t end, char first, char a, char b) {
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i as = _mm_set1_epi8(a);
    const __m128i bs = _mm_set1_epi8(b);
    // As in PairAvx2, one byte more than the vector's width must be left: 16 positions and the
    // byte after the last.
    for (; at + 17 <= end; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 1));
        const __m128i seconds = _mm_or_si128(_mm_cmpeq_epi8(next, as), _mm_cmpeq_epi8(next, bs));
        const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, firsts), seconds));
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return at;
}

std::size_t AfterSse2(const char* text, std::size_t at, std::size_t end, char value, char a, char b, char c) {
    const __m128i values = _mm_set1_epi8(value);
    const __m128i as = _mm_set1_epi8(a);
    const __m128i bs = _mm_set1_epi8(b);
    const __m128i cs = _mm_set1_epi8(c);
    for (; at + 16 <= end; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(here, values));
        if (found == 0) continue;
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at - 1));
        const __m128i allowed =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(before, as), _mm_cmpeq_epi8(before, bs)), _mm_cmpeq_epi8(before, cs));
        const int mask = found & _mm_movemask_epi8(allowed);
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return at;
}
#endif

}  // namespace

// A `first` on the last byte of the range counts as found although its second byte is unknown, so
// a caller must be ready for a result of end - 1.
std::size_t FindBytePair(const char* text, std::size_t from, std::size_t end, char first, char secondA,
                         char secondB) {
    std::size_t at = from;
#if MT_HAVE_AVX2_CODE
    if (internal::HasAvx2()) at = PairAvx2(text, at, end, first, secondA, secondB);
#endif
#if defined(__SSE2__)
    // Runs on from wherever the AVX2 stage ended. After a match there, this stage finds the same
    // position at once, or leaves it to the plain loop when fewer than 17 bytes remain.
    at = PairSse2(text, at, end, first, secondA, secondB);
#endif
    for (; at < end; ++at) {
        at = NextCopy(text, at, end, first);
        // The order of the tests keeps text[at + 1] from being read at or beyond `end`.
        if (at == end || at + 1 == end || text[at + 1] == secondA || text[at + 1] == secondB) return at;
    }
    return end;
}

// With `from` above 0 the byte at from - 1 is read and counts as the one before, so a search can
// be resumed in mid-text without losing a match at `from`.
std::size_t FindByteAfter(const char* text, std::size_t from, std::size_t end, char value, char beforeA,
                          char beforeB, char beforeC) {
    std::size_t at = from;
    if (at == 0 && at < end) {  // nothing before the first byte
        if (text[0] == value) return 0;
        at = 1;
    }
#if MT_HAVE_AVX2_CODE
    if (internal::HasAvx2()) at = AfterAvx2(text, at, end, value, beforeA, beforeB, beforeC);
#endif
#if defined(__SSE2__)
    at = AfterSse2(text, at, end, value, beforeA, beforeB, beforeC);
#endif
    for (; at < end; ++at) {
        at = NextCopy(text, at, end, value);
        if (at == end) return end;
        const char before = text[at - 1];
        if (before == beforeA || before == beforeB || before == beforeC) return at;
    }
    return end;
}

}  // namespace platform
