#include "text_finder.h"

#include <cstring>

namespace tesslin {

namespace {

// The remembered answer still holds for a search from `from` when nothing lies between.
bool StillHolds(bool known, std::size_t askedFrom, std::size_t answer, std::size_t from) {
    return known && askedFrom <= from && (answer == kNotFound || answer >= from);
}

}  // namespace

std::size_t CodeFinder::Next(const char* text, std::size_t from, std::size_t end) {
    if (StillHolds(known_, askedFrom_, answer_, from)) return answer_;
    const std::string_view haystack(text, end);
    std::size_t at = from;
    for (;;) {
        at = haystack.find(code_, at);
        if (at == kNotFound) break;
        if (code_.size() < 2 || std::memchr(text + at, '\n', code_.size() - 1) == nullptr) break;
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
