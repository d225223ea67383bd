/*
 * Moves a list's caret by clamped steps and shifts the top row just enough to keep the caret in
 * view.
 */
#include "terminal/list_model.h"

#include <algorithm>

#include "common/list_order.h"

namespace ui::terminal {

void ListCaret::MoveCaret(int delta, int rows, int count) {
    if (count <= 0) return;
    caret_ = std::clamp(caret_ + delta, 0, count - 1);
    ScrollToCaret(rows, count);
}

void ListCaret::CaretToEnd(bool last, int rows, int count) {
    if (count <= 0) return;
    caret_ = last ? count - 1 : 0;
    ScrollToCaret(rows, count);
}

void ListCaret::ScrollToCaret(int rows, int count) {
    rows = std::max(rows, 1);
    if (caret_ < top_) top_ = caret_;
    // With 5 rows, top 0 and caret 7, top becomes 3 and the caret sits on the last row.
    if (caret_ >= top_ + rows) top_ = caret_ - rows + 1;
    const int maxTop = std::max(0, count - rows);
    top_ = std::clamp(top_, 0, maxTop);
}

int ListModel::Add(const std::string& utf8) { return AddListEntry(items_, utf8, sorted_); }

}  // namespace ui::terminal
