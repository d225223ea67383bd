#include "text_finder.h"

#include <cstring>

#include "platform/byte_scan.h"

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
    if (pairScan_) {
        const char a = pairSeconds_[0];
        const char b = pairSecondCount_ == 2 ? pairSeconds_[1] : a;
        const std::size_t found = platform::FindBytePair(text, at, end, first, a, b);
        return found == end ? kNotFound : found;
    }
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
    std::size_t found = end;
    if (from < end && leadsLine_) {
        found = platform::FindByteAfter(text, from, end, value_, '\n', ' ', '\t');
    } else if (from < end) {
        const void* hit = std::memchr(text + from, value_, end - from);
        if (hit != nullptr) found = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
    }
    known_ = true;
    askedFrom_ = from;
    answer_ = found == end ? kNotFound : found;
    return answer_;
}

}  // namespace tesslin
