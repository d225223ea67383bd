/*
 * Finds the first byte that CR LF reading must convert, going from coarse to fine. FirstToConvert
 * tests index 0 against `before`, skips blocks of 64 bytes where AVX2 is present and then blocks
 * of 32, and ends with a loop over single bytes. The block loops only learn that a block holds a
 * hit, so each leaves the index at that block's start and the byte loop finds the exact place.
 */
#include "crlf_scan.h"

#include "cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if MT_HAVE_AVX2_CODE
#include <immintrin.h>
#endif

namespace platform::internal {

namespace {

// `at` must be at least 1, because the byte in front of it is read too.
bool NeedsConversion(const char* data, std::size_t at) {
    return data[at] == kCtrlZ || (data[at] == '\n' && data[at - 1] != '\r');
}

#if MT_HAVE_AVX2_CODE
// From data[i] on (i at least 1), 64 bytes at a time: the start of the first 64 that hold a byte
// to convert, or where fewer than 64 are left.
MT_TARGET_AVX2 std::size_t SkipPlainAvx2(const char* data, std::size_t i, std::size_t size) {
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
    for (; i + 64 <= size; i += 64) {
        __m256i found = _mm256_setzero_si256();
        for (std::size_t at = i; at < i + 64; at += 32) {
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
            // The same bytes shifted by one, so each lane faces its predecessor; at i = 1 this
            // load begins at data[0].
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at - 1));
            // andnot inverts its first operand: a LF here and no CR before it.
            const __m256i lone =
                _mm256_andnot_si256(_mm256_cmpeq_epi8(before, carriageReturn), _mm256_cmpeq_epi8(here, lineFeed));
            found = _mm256_or_si256(found, _mm256_or_si256(lone, _mm256_cmpeq_epi8(here, ctrlZ)));
        }
        if (_mm256_movemask_epi8(found) != 0) break;
    }
    return i;
}
#endif

}  // namespace

std::size_t FirstToConvert(const char* data, std::size_t size, char before) {
    if (size == 0) return 0;
    if (data[0] == kCtrlZ || (data[0] == '\n' && before != '\r')) return 0;
    std::size_t i = 1;
#if MT_HAVE_AVX2_CODE
    // With 100 bytes and no hit, this moves i from 1 to 65, the 32-byte loop to 97, and the byte
    // loop tests 97 to 99.
    if (HasAvx2()) i = SkipPlainAvx2(data, i, size);
#endif
#if defined(__SSE2__)
    // 32 bytes at a time, each compared with the byte in front of it.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
    const auto hits = [&](std::size_t at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 1));
        const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturn), _mm_cmpeq_epi8(here, lineFeed));
        return _mm_or_si128(lone, _mm_cmpeq_epi8(here, ctrlZ));
    };
    for (; i + 32 <= size; i += 32) {
        // Leaves i in place, so the byte loop meets the hit within the next 32 bytes.
        if (_mm_movemask_epi8(_mm_or_si128(hits(i), hits(i + 16))) != 0) break;
    }
#else
    // Word-sized chunks, in a loop the compiler may vectorise.
    constexpr std::size_t kChunk = 32;
    for (; i + kChunk <= size; i += kChunk) {
        unsigned char hit = 0;
        for (std::size_t j = i; j < i + kChunk; ++j) {
            hit |= static_cast<unsigned char>((data[j] == kCtrlZ) | ((data[j] == '\n') & (data[j - 1] != '\r')));
        }
        if (hit != 0) break;
    }
#endif
    for (; i < size; ++i) {
        if (NeedsConversion(data, i)) return i;
    }
    return size;
}

}  // namespace platform::internal
