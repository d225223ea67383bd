#pragma once
// The text and caret of an edit control, as a Windows edit control keeps them: a multi-line
// control holds lines separated by CR LF; a one-line control holds one line whatever it contains.
#include <string>
#include <string_view>
#include <vector>

namespace ui::terminal {

struct EditStyle {
    bool multiLine = false;
    bool upperCase = false;  // letters a to z become A to Z, typed or set
    bool readOnly = false;   // typing is refused; the caret still moves
};

class EditBuffer {
public:
    explicit EditBuffer(EditStyle style = {});

    void SetText(std::string_view utf8);  // the caret goes to the start, as after WM_SETTEXT
    std::string Text() const;             // UTF-8; lines joined with CR LF

    // Selects the whole text, as a dialog does when Tab brings the focus to an edit control:
    // what is typed next replaces it. Any caret move drops the selection.
    void SelectAll();
    bool AllSelected() const { return allSelected_; }

    // Editing; each returns false when it changed nothing (read-only, nothing to delete).
    bool Type(wchar_t c);
    bool NewLine();  // multi-line only
    bool Backspace();
    bool Delete();

    void Left();
    void Right();
    void Up();
    void Down();
    void Home();
    void End();
    void PageUp(int rows);
    void PageDown(int rows);

    const std::vector<std::wstring>& Lines() const { return lines_; }
    int CaretLine() const { return line_; }
    int CaretIndex() const { return index_; }  // characters before the caret in its line
    int CaretCell() const;                     // cells before the caret in its line
    const EditStyle& Style() const { return style_; }

    // First visible line and cell for a view of `rows` x `cells`, moved so the caret shows.
    void ScrollToCaret(int rows, int cells);
    int TopLine() const { return topLine_; }
    int LeftCell() const { return leftCell_; }

private:
    void MoveToLine(int line);
    bool DropSelectedText();  // empties the text when all of it is selected
    void Deselect() { allSelected_ = false; }

    EditStyle style_;
    std::vector<std::wstring> lines_{std::wstring()};
    int line_ = 0;
    int index_ = 0;
    int wantedCell_ = 0;  // column kept while moving up and down
    int topLine_ = 0;
    int leftCell_ = 0;
    bool allSelected_ = false;
};

}  // namespace ui::terminal
