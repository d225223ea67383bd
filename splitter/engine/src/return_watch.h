#pragma once
// A program that ends at the return code while blocks follow before the next program starts (a
// main program cut at its subprogram call): those blocks go to the remainder file, and the machine
// never runs them. The list finds this as it reads, the split as it writes, with this one watch.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesslin {

// Whether a line the control reads is a block: neither empty, nor a comment, nor a tape mark;
// told piece by piece. A CR counts as a blank, so a line reads the same with a CR LF line end.
class BlockCheck {
public:
    void Add(std::string_view text);
    bool IsBlock() const { return first_ != kNone && first_ != '(' && !(first_ == '%' && !more_); }

private:
    static constexpr int kNone = -1;
    int first_ = kNone;
    bool more_ = false;
};

class ReturnWatch {
public:
    explicit ReturnWatch(std::string returnCode) : returnCode_(std::move(returnCode)) {}

    // Program `number` ended at a line holding these codes; only the return code alone opens the watch.
    void ProgramEnded(int number, bool hasReturn, bool hasEnd);
    // A line outside programs, piece by piece, then its end.
    bool Watching() const { return watching_; }
    void AddRemainderText(std::string_view piece) {
        if (watching_) line_.Add(piece);
    }
    void RemainderLineDone();
    // A program starts, or the input ends: a watch with blocks behind it becomes a warning.
    void Close();
    // One line each, in input order, without a "warning:" prefix.
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    std::string returnCode_;
    bool watching_ = false;
    int number_ = 0;
    std::uint64_t blocks_ = 0;
    BlockCheck line_;
    std::vector<std::string> warnings_;
};

}  // namespace tesslin
