#pragma once
// A list box's caret and scrolling, and a list with entries of its own (the path browser's); a
// dialog's list box keeps its entries in the shared dialog model.
#include <string>
#include <vector>

namespace ui::terminal {

// The caret entry and the entry on the top row of a view over `count` entries.
class ListCaret {
public:
    int Caret() const { return caret_; }
    int Top() const { return top_; }
    // Moves the caret by `delta` entries (clamped) and scrolls a view of `rows` entries to it.
    void MoveCaret(int delta, int rows, int count);
    void CaretToEnd(bool last, int rows, int count);
    void ScrollToCaret(int rows, int count);

private:
    int caret_ = 0;
    int top_ = 0;
};

class ListModel {
public:
    explicit ListModel(bool sorted = false) : sorted_(sorted) {}

    // LB_ADDSTRING: a sorted list inserts in the list-box order (after equal entries), any other
    // list appends. Returns the entry's index.
    int Add(const std::string& utf8);
    const std::vector<std::string>& Items() const { return items_; }

    const ListCaret& Position() const { return position_; }
    int Caret() const { return position_.Caret(); }
    int Top() const { return position_.Top(); }
    void MoveCaret(int delta, int rows) { position_.MoveCaret(delta, rows, Count()); }
    void CaretToEnd(bool last, int rows) { position_.CaretToEnd(last, rows, Count()); }
    void ScrollToCaret(int rows) { position_.ScrollToCaret(rows, Count()); }

private:
    int Count() const { return static_cast<int>(items_.size()); }

    bool sorted_;
    std::vector<std::string> items_;
    ListCaret position_;
};

}  // namespace ui::terminal
