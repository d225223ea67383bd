#pragma once
// The entries of a list box and its caret, as a Windows list box keeps them.
#include <string>
#include <vector>

namespace ui::terminal {

class ListModel {
public:
    explicit ListModel(bool sorted = false) : sorted_(sorted) {}

    // LB_ADDSTRING: a sorted list inserts in the list-box order (after equal entries), any other
    // list appends. Returns the entry's index.
    int Add(const std::string& utf8);
    const std::vector<std::string>& Items() const { return items_; }

    int Caret() const { return caret_; }
    int Top() const { return top_; }
    // Moves the caret by `delta` entries (clamped) and scrolls a view of `rows` entries to it.
    void MoveCaret(int delta, int rows);
    void CaretToEnd(bool last, int rows);
    void ScrollToCaret(int rows);

private:
    bool sorted_;
    std::vector<std::string> items_;
    int caret_ = 0;
    int top_ = 0;
};

}  // namespace ui::terminal
