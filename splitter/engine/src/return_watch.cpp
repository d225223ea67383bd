/*
 * Counts the blocks that reach the remainder file after a program ended by the return code alone,
 * and turns a count above zero into one warning.
 */
#include "return_watch.h"

#include "tesslin/split_plan.h"

namespace tesslin {

void BlockCheck::Add(std::string_view text) {
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (first_ == kNone) {
            first_ = static_cast<unsigned char>(c);
        } else {
            // A second visible byte settles the line, so the rest goes unread.
            more_ = true;
            return;
        }
    }
}

void ReturnWatch::ProgramEnded(int number, bool hasReturn, bool hasEnd) {
    // Reports the earlier program's count before number_ is overwritten.
    Close();
    if (!hasReturn || hasEnd) return;
    watching_ = true;
    number_ = number;
}

void ReturnWatch::RemainderLineDone() {
    if (watching_ && line_.IsBlock()) ++blocks_;
    line_ = BlockCheck();
}

// The reset makes a repeated call add no second warning.
void ReturnWatch::Close() {
    if (watching_ && blocks_ > 0) {
        warnings_.push_back(ProgramLabel(number_) + " ends at " + returnCode_ + " and " + std::to_string(blocks_) +
                            (blocks_ == 1 ? " block after it goes" : " blocks after it go") + " to the remainder file");
    }
    watching_ = false;
    blocks_ = 0;
    line_ = BlockCheck();
}

}  // namespace tesslin
