#include "text_finder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tesslin {

namespace {

// The remembered answer still holds for a search from `from` when nothing lies between.
bool StillHolds(bool known, std::size_t askedFrom, std::size_t answer, std::size_t from) {
    return known && askedFrom <= from && (answer == kNotFound || answer >= from);
}

}  // namespace

void CodeFinder::Add(std::string_view code) {
    codes_.emplace_back(code);
    if (code.size() < 2) {
        for (bool& allowed : second_) allowed = true;
        pairScan_ = false;
        return;
    }
    const auto byte = static_cast<unsigned char>(code[1]);
    if (second_[byte]) return;
    second_[byte] = true;
    if (pairSecondCount_ == 2) {
        pairScan_ = false;
    } else {
        pairSeconds_[pairSecondCount_++] = code[1];
    }
}

// First position in [at, end) that holds the first byte with an allowed byte after it (or the
// first byte as the last byte before `end`); kNotFound when there is none.
std::size_t CodeFinder::NextCandidate(const char* text, std::size_t at, std::size_t end) const {
    const char first = FirstByte();
#if defined(__SSE2__)
    if (pairScan_) {
        const char a = pairSeconds_[0];
        const char b = pairSecondCount_ == 2 ? pairSeconds_[1] : a;
        const __m128i firsts = _mm_set1_epi8(first);
        const __m128i as = _mm_set1_epi8(a);
        const __m128i bs = _mm_set1_epi8(b);
        // 16 positions at a time; the byte after the last of them must lie before `end`.
        for (; at + 17 <= end; at += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 1));
            const __m128i seconds = _mm_or_si128(_mm_cmpeq_epi8(next, as), _mm_cmpeq_epi8(next, bs));
            const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, firsts), seconds));
            if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
        for (; at < end; ++at) {
            if (text[at] != first) continue;
            if (at + 1 == end || text[at + 1] == a || text[at + 1] == b) return at;
        }
        return kNotFound;
    }
#endif
    // The first byte alone; Next passes over those without a code's second byte.
    const void* hit = at < end ? std::memchr(text + at, first, end - at) : nullptr;
    return hit == nullptr ? kNotFound : static_cast<std::size_t>(static_cast<const char*>(hit) - text);
}

bool CodeFinder::MatchesAt(const char* text, std::size_t at, std::size_t end) const {
    for (const std::string& code : codes_) {
        if (code.size() > end - at || std::memcmp(text + at, code.data(), code.size()) != 0) continue;
        if (code.size() < 2 || std::memchr(text + at, '\n', code.size() - 1) == nullptr) return true;
    }
    return false;
}

std::size_t CodeFinder::Next(const char* text, std::size_t from, std::size_t end) {
    if (StillHolds(known_, askedFrom_, answer_, from)) return answer_;
    std::size_t at = from;
    for (;;) {
        at = NextCandidate(text, at, end);
        if (at == kNotFound) break;
        // Most first bytes are not followed by a code's second byte: passed over without a compare.
        if (at + 1 < end && !second_[static_cast<unsigned char>(text[at + 1])]) {
            ++at;
            continue;
        }
        if (MatchesAt(text, at, end)) break;
        ++at;
    }
    known_ = true;
    askedFrom_ = from;
    answer_ = at;
    return at;
}

std::size_t ByteFinder::Next(const char* text, std::size_t from, std::size_t end) {
    if (StillHolds(known_, askedFrom_, answer_, from)) return answer_;
    const void* found = from < end ? std::memchr(text + from, value_, end - from) : nullptr;
    known_ = true;
    askedFrom_ = from;
    answer_ = found == nullptr ? kNotFound : static_cast<std::size_t>(static_cast<const char*>(found) - text);
    return answer_;
}

}  // namespace tesslin
