#pragma once
// Searches in the split buffer that remember their last answer, so that asking again from a later
// position costs nothing until that answer has been passed. Forget() when the buffer moves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesslin {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// Codes inside one line: a match may end with the line end but never span it. The codes found
// together share their first byte, so one pass over the text looks for all of them.
class CodeFinder {
public:
    CodeFinder() = default;
    explicit CodeFinder(std::string_view code) { Add(code); }
    void Add(std::string_view code);  // not empty; same first byte
    bool Empty() const { return codes_.empty(); }
    char FirstByte() const { return codes_.front().front(); }

    // First match that starts in [from, end) of `text`; kNotFound when there is none.
    std::size_t Next(const char* text, std::size_t from, std::size_t end);
    void Forget() { known_ = false; }

private:
    bool MatchesAt(const char* text, std::size_t at, std::size_t end) const;
    std::size_t NextCandidate(const char* text, std::size_t at, std::size_t end) const;

    std::vector<std::string> codes_;
    // The bytes that follow the first byte in the codes; all 256 when a code is one byte long.
    bool second_[256] = {};
    // The same bytes as a list, when there are at most two of them (M98 and M30: '9' and '3'):
    // then the first two bytes are looked for together, many at a time, which passes over the
    // many first bytes that begin no code (every M03 and M08) without stopping.
    char pairSeconds_[2] = {};
    std::uint8_t pairSecondCount_ = 0;
    bool pairScan_ = true;
    bool known_ = false;
    std::size_t askedFrom_ = 0;
    std::size_t answer_ = kNotFound;
};

// One byte value; with `leadsLine`, only a copy that may lead its line: at the start of the text
// or behind a line end, a blank or a tab. The many copies inside words and numbers (the O of
// every TOOL in a comment) are then passed over without stopping.
class ByteFinder {
public:
    explicit ByteFinder(char value, bool leadsLine = false) : value_(value), leadsLine_(leadsLine) {}
    std::size_t Next(const char* text, std::size_t from, std::size_t end);
    void Forget() { known_ = false; }

private:
    char value_;
    bool leadsLine_;
    bool known_ = false;
    std::size_t askedFrom_ = 0;
    std::size_t answer_ = kNotFound;
};

}  // namespace tesslin
