/*
 * Keeps the text of an edit control as lines of wide characters, with the caret as a line and an
 * index into it. There is always at least one line, possibly empty, so the caret's line can be
 * indexed without a check. Editing methods refuse a read-only text first and then drop a selected
 * text before changing anything. Vertical moves aim at wantedCell_ and leave it alone, so the
 * column survives short lines. Edits and caret moves do not scroll; the view follows when
 * ScrollToCaret is called with its size.
 */
#include "terminal/edit_buffer.h"

#include <algorithm>

#include "terminal/text_cells.h"

namespace ui::terminal {

namespace {

// ES_UPPERCASE as the programs rely on it: a to z become A to Z, nothing else changes.
wchar_t UpperCased(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

}  // namespace

EditBuffer::EditBuffer(EditStyle style) : style_(style) {}

void EditBuffer::SetText(std::string_view utf8) {
    const std::wstring text = WideFromUtf8(utf8);
    lines_.assign(1, std::wstring());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR LF pair breaks a line, and only in a multi-line control; a lone CR or LF stays
        // in the line as a character.
        if (style_.multiLine && text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            lines_.emplace_back();
            ++i;
            continue;
        }
        lines_.back().push_back(style_.upperCase ? UpperCased(text[i]) : text[i]);
    }
    line_ = index_ = wantedCell_ = topLine_ = leftCell_ = 0;
    allSelected_ = false;
}

std::string EditBuffer::Text() const {
    std::wstring joined;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Separators go between lines only, so a final empty line shows as a trailing CR LF and
        // SetText restores it.
        if (i > 0) joined += L"\r\n";
        joined += lines_[i];
    }
    return Utf8FromWide(joined);
}

void EditBuffer::SelectAll() {
    allSelected_ = true;
    line_ = static_cast<int>(lines_.size()) - 1;
    index_ = static_cast<int>(lines_.back().size());
    wantedCell_ = CaretCell();
}

bool EditBuffer::DropSelectedText() {
    // The result tells Backspace and Delete that the key has done its work, so they do not remove
    // anything further. The caret is reset along with the lines, as its old position no longer
    // exists.
    if (!allSelected_) return false;
    allSelected_ = false;
    lines_.assign(1, std::wstring());
    line_ = index_ = wantedCell_ = 0;
    return true;
}

bool EditBuffer::Type(wchar_t c) {
    if (style_.readOnly) return false;
    DropSelectedText();
    if (style_.upperCase) c = UpperCased(c);
    lines_[line_].insert(lines_[line_].begin() + index_, c);
    ++index_;
    wantedCell_ = CaretCell();
    return true;
}

bool EditBuffer::NewLine() {
    if (style_.readOnly || !style_.multiLine) return false;
    DropSelectedText();
    // The tail is copied before it is cut off: "abcd" with the caret at 2 becomes "ab" and "cd",
    // with the caret before the "c".
    std::wstring rest = lines_[line_].substr(index_);
    lines_[line_].erase(index_);
    lines_.insert(lines_.begin() + line_ + 1, rest);
    ++line_;
    index_ = wantedCell_ = 0;
    return true;
}

bool EditBuffer::Backspace() {
    if (style_.readOnly) return false;
    if (DropSelectedText()) return true;
    if (index_ > 0) {
        lines_[line_].erase(index_ - 1, 1);
        --index_;
    } else if (line_ > 0) {
        // Taken before the lines are joined, so the caret lands on the seam: "ab" and "cd" give
        // "abcd" with the caret at 2.
        index_ = static_cast<int>(lines_[line_ - 1].size());
        lines_[line_ - 1] += lines_[line_];
        lines_.erase(lines_.begin() + line_);
        --line_;
    } else {
        return false;
    }
    wantedCell_ = CaretCell();
    return true;
}

bool EditBuffer::Delete() {
    if (style_.readOnly) return false;
    if (DropSelectedText()) return true;
    if (index_ < static_cast<int>(lines_[line_].size())) {
        lines_[line_].erase(index_, 1);
    } else if (line_ + 1 < static_cast<int>(lines_.size())) {
        // At the end of a line the next one is pulled up, and the caret stays where it is.
        lines_[line_] += lines_[line_ + 1];
        lines_.erase(lines_.begin() + line_ + 1);
    } else {
        return false;
    }
    return true;
}

void EditBuffer::Left() {
    Deselect();
    if (index_ > 0) {
        --index_;
    } else if (line_ > 0) {
        --line_;
        index_ = static_cast<int>(lines_[line_].size());
    }
    wantedCell_ = CaretCell();
}

void EditBuffer::Right() {
    Deselect();
    if (index_ < static_cast<int>(lines_[line_].size())) {
        ++index_;
    } else if (line_ + 1 < static_cast<int>(lines_.size())) {
        ++line_;
        index_ = 0;
    }
    wantedCell_ = CaretCell();
}

void EditBuffer::MoveToLine(int line) {
    Deselect();
    // Moves past either end stop at the first or last line.
    line_ = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    // The caret lands on the character nearest the column it had, never inside a wide one.
    const std::wstring& text = lines_[line_];
    int cells = 0;
    index_ = 0;
    while (index_ < static_cast<int>(text.size())) {
        const int w = CellWidth(text[index_]);
        // With wantedCell_ at 3 and characters two cells wide, the first fits and the second would
        // reach 4, so the caret stops at index 1.
        if (cells + w > wantedCell_) break;
        cells += w;
        ++index_;
    }
}

void EditBuffer::Up() { MoveToLine(line_ - 1); }
void EditBuffer::Down() { MoveToLine(line_ + 1); }
void EditBuffer::PageUp(int rows) { MoveToLine(line_ - std::max(rows, 1)); }
void EditBuffer::PageDown(int rows) { MoveToLine(line_ + std::max(rows, 1)); }

void EditBuffer::Home() {
    Deselect();
    index_ = wantedCell_ = 0;
}

void EditBuffer::End() {
    Deselect();
    index_ = static_cast<int>(lines_[line_].size());
    wantedCell_ = CaretCell();
}

int EditBuffer::CaretCell() const {
    return CellWidth(std::wstring_view(lines_[line_]).substr(0, index_));
}

void EditBuffer::ScrollToCaret(int rows, int cells) {
    rows = std::max(rows, 1);
    cells = std::max(cells, 1);
    if (line_ < topLine_) topLine_ = line_;
    if (line_ >= topLine_ + rows) topLine_ = line_ - rows + 1;
    // Keep room for the caret itself after the last character.
    const int caret = CaretCell();
    int caretWidth = 1;
    // A wide character under the caret must show whole, while the end of the line needs one cell:
    // caret cell 10 in a view of 10 cells moves leftCell_ from 0 to 1.
    if (index_ < static_cast<int>(lines_[line_].size())) caretWidth = CellWidth(lines_[line_][index_]);
    if (caret < leftCell_) leftCell_ = caret;
    if (caret + caretWidth > leftCell_ + cells) leftCell_ = caret + caretWidth - cells;
    leftCell_ = std::max(leftCell_, 0);
}

}  // namespace ui::terminal
