/*
 * Shows a modal box with a caption, wrapped text and a row of buttons, and reports which button
 * was pressed. Both entry points build a box on the stack and run it. The key handler only changes
 * the focus and the closed flag; the modal loop then redraws or stops, so Draw works out the whole
 * layout anew from those fields and the current screen size.
 */
#include "terminal/message_box.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/canvas.h"
#include "terminal/control_painter.h"
#include "terminal/curses_wide.h"
#include "terminal/layer.h"
#include "terminal/modal_loop.h"
#include "terminal/palette.h"
#include "terminal/terminal_session.h"
#include "terminal/text_cells.h"

namespace ui::terminal {

namespace {

constexpr int kMaxTextCells = 60;
constexpr wchar_t kErrorMark[] = L"(X) ";  // where Windows shows its error icon
constexpr wchar_t kOk[] = L"OK";
constexpr wchar_t kRetry[] = L"再試行";
constexpr wchar_t kCancel[] = L"キャンセル";

// The buttons in a row, the first focused; the last one is what Escape presses.
class MessageBox final : public Layer {
public:
    // At least one button is needed: the last index is the size minus one, and an empty list would
    // make it -1, the result that means no terminal.
    MessageBox(std::string_view caption, std::string_view text, MessageIcon icon, std::vector<std::wstring> buttons)
        : caption_(WideFromUtf8(caption)),
          text_(WideFromUtf8(text)),
          error_(icon == MessageIcon::Error),
          buttons_(std::move(buttons)) {}

    // The index of the button pressed; -1 without a terminal.
    int Run() {
        // Nothing was pushed when this fails, so the early return must not call CloseLayer.
        if (!OpenLayer(*this)) {
            // No terminal: the text still reaches the user.
            std::fprintf(stderr, "%s%s\n", error_ ? "error: " : "", Utf8FromWide(text_).c_str());
            return -1;
        }
        const int last = static_cast<int>(buttons_.size()) - 1;
        RunModalLoop([this] { return closed_; }, [this, last](const Key& key) {
            if (key.name == KeyName::Enter || key.name == KeyName::Space) {
                closed_ = true;
            } else if (key.name == KeyName::Escape) {
                // Escape moves the focus to the last button because Run returns the focus as its
                // result: 1 in the retry box, 0 in a box with only OK.
                focus_ = last;
                closed_ = true;
            } else if (key.name == KeyName::Right || key.name == KeyName::Tab) {
                focus_ = focus_ == last ? 0 : focus_ + 1;
            } else if (key.name == KeyName::Left || key.name == KeyName::BackTab) {
                focus_ = focus_ == 0 ? last : focus_ - 1;
            }
        });
        CloseLayer(*this);
        return focus_;
    }

    void Draw() override {
        const int mark = error_ ? CellWidth(kErrorMark) : 0;
        // Six columns stay free for the frame, its inner blanks and a margin. With 50 columns and
        // the four-cell error mark, the text gets 40 cells; with 80 it stops at 60.
        const int room = std::max(8, std::min(kMaxTextCells, COLS - 6 - mark));
        const auto lines = WrapToCells(text_, room);
        int textCells = 0;
        for (const auto& line : lines) textCells = std::max(textCells, CellWidth(line));
        std::wstring row;
        std::vector<int> starts;
        // Start offsets are measured in cells, not characters, since a Japanese character takes
        // two.
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (i > 0) row += L"  ";
            starts.push_back(CellWidth(row));
            row += Face(i);
        }
        const int inner = std::max({mark + textCells, CellWidth(caption_) + 2, CellWidth(row)});
        const int textRows = static_cast<int>(lines.size());
        // The five extra rows are two borders, a blank above the text, a blank below it and the
        // button row, so one line of text makes a box of six rows.
        Rect frame{0, 0, textRows + 5, inner + 4};
        frame.row = std::max(0, (LINES - frame.rows) / 2);
        frame.col = std::max(0, (COLS - frame.cols) / 2);

        Canvas canvas(frame);
        canvas.Fill(frame, Look(Role::Dialog));
        canvas.Frame(frame, Look(Role::Dialog));
        if (!caption_.empty()) {
            canvas.Text(frame.row, frame.col + 2, L" " + caption_ + L" ", frame.cols - 4, Look(Role::Caption));
        }
        const int left = frame.col + 2;
        if (error_) canvas.Text(frame.row + 2, left, kErrorMark, mark, Look(Role::Dialog) | A_BOLD);
        for (int i = 0; i < textRows; ++i) {
            canvas.Text(frame.row + 2 + i, left + mark, lines[i], textCells, Look(Role::Dialog));
        }
        const int rowCol = frame.col + (frame.cols - CellWidth(row)) / 2;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const std::wstring face = Face(i);
            canvas.Text(frame.Bottom() - 2, rowCol + starts[i], face, CellWidth(face),
                        Look(static_cast<int>(i) == focus_ ? Role::Focus : Role::Dialog));
        }
    }

private:
    // A face wide enough for the whole text: "[ OK ]", "< 再試行 >".
    std::wstring Face(std::size_t i) const {
        // OK asks for 2 + 4 = 6 cells, 再試行 for 6 + 4 = 10 and キャンセル for 10 + 4 = 14.
        return ButtonFace(buttons_[i], std::max(6, CellWidth(buttons_[i]) + 4), static_cast<int>(i) == focus_);
    }

    std::wstring caption_;
    std::wstring text_;
    bool error_;
    std::vector<std::wstring> buttons_;
    // Index into the buttons; it is also the result once the box closes.
    int focus_ = 0;
    bool closed_ = false;
};

}  // namespace

void RunMessageBox(std::string_view utf8Caption, std::string_view utf8Text, MessageIcon icon) {
    MessageBox box(utf8Caption, utf8Text, icon, {kOk});
    box.Run();
}

// The order of the buttons matters: index 0 means retry, and the last one is what Escape picks.
bool RunRetryCancelBox(std::string_view utf8Caption, std::string_view utf8Text) {
    MessageBox box(utf8Caption, utf8Text, MessageIcon::Error, {kRetry, kCancel});
    return box.Run() == 0;  // without a terminal nobody can retry
}

}  // namespace ui::terminal
