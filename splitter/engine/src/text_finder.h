#pragma once
// Searches in the split buffer that remember their last answer, so that asking again from a later
// position costs nothing until that answer has been passed. Forget() when the buffer moves.
#include <cstddef>
#include <string>
#include <string_view>

namespace tesslin {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// A code inside one line: a match may end with the line end but never span it.
class CodeFinder {
public:
    explicit CodeFinder(std::string_view code) : code_(code) {}
    // First match that starts in [from, end) of `text`; kNotFound when there is none.
    std::size_t Next(const char* text, std::size_t from, std::size_t end);
    void Forget() { known_ = false; }

private:
    std::string code_;
    bool known_ = false;
    std::size_t askedFrom_ = 0;
    std::size_t answer_ = kNotFound;
};

// One byte value.
class ByteFinder {
public:
    explicit ByteFinder(char value) : value_(value) {}
    std::size_t Next(const char* text, std::size_t from, std::size_t end);
    void Forget() { known_ = false; }

private:
    char value_;
    bool known_ = false;
    std::size_t askedFrom_ = 0;
    std::size_t answer_ = kNotFound;
};

}  // namespace tesslin
