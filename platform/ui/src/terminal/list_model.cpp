#include "terminal/list_model.h"

#include <algorithm>

#include "common/list_order.h"

namespace ui::terminal {

int ListModel::Add(const std::string& utf8) {
    auto at = items_.end();
    if (sorted_) at = std::upper_bound(items_.begin(), items_.end(), utf8, ListSortsBefore);
    const auto index = at - items_.begin();
    items_.insert(at, utf8);
    return static_cast<int>(index);
}

void ListModel::MoveCaret(int delta, int rows) {
    if (items_.empty()) return;
    caret_ = std::clamp(caret_ + delta, 0, static_cast<int>(items_.size()) - 1);
    ScrollToCaret(rows);
}

void ListModel::CaretToEnd(bool last, int rows) {
    if (items_.empty()) return;
    caret_ = last ? static_cast<int>(items_.size()) - 1 : 0;
    ScrollToCaret(rows);
}

void ListModel::ScrollToCaret(int rows) {
    rows = std::max(rows, 1);
    if (caret_ < top_) top_ = caret_;
    if (caret_ >= top_ + rows) top_ = caret_ - rows + 1;
    const int maxTop = std::max(0, static_cast<int>(items_.size()) - rows);
    top_ = std::clamp(top_, 0, maxTop);
}

}  // namespace ui::terminal
