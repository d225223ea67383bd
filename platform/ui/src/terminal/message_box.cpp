/*
 * Draws a message box sized to its text and holds the caller until a key closes it. RunMessageBox
 * builds the box on the stack and runs it: the layer is opened, the modal loop redraws and passes
 * on keys until closed_ is set, and the layer is closed before the box goes out of scope. Draw
 * works out all sizes anew, so a resized terminal gets a freshly wrapped and centred box.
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

class MessageBox final : public Layer {
public:
    MessageBox(std::string_view caption, std::string_view text, MessageIcon icon)
        : caption_(WideFromUtf8(caption)), text_(WideFromUtf8(text)), error_(icon == MessageIcon::Error) {}

    void Run() {
        if (!OpenLayer(*this)) {
            // No terminal: the text still reaches the user.
            std::fprintf(stderr, "%s%s\n", error_ ? "error: " : "", Utf8FromWide(text_).c_str());
            return;
        }
        RunModalLoop([this] { return closed_; }, [this](const Key& key) {
            if (key.name == KeyName::Enter || key.name == KeyName::Space || key.name == KeyName::Escape) {
                closed_ = true;
            }
        });
        CloseLayer(*this);
    }

    void Draw() override {
        const int mark = error_ ? CellWidth(kErrorMark) : 0;
        // For an error on 80 columns this is min(60, 80 - 6 - 4) = 60, on 40 columns 30. The floor
        // of 8 keeps the width positive on a very narrow terminal.
        const int room = std::max(8, std::min(kMaxTextCells, COLS - 6 - mark));
        const auto lines = WrapToCells(text_, room);
        int textCells = 0;
        for (const auto& line : lines) textCells = std::max(textCells, CellWidth(line));
        const std::wstring button = ButtonFace(kOk, 6, true);
        // The 2 cells added to the caption are the spaces drawn on both sides of it.
        const int inner = std::max({mark + textCells, CellWidth(caption_) + 2, CellWidth(button)});
        const int textRows = static_cast<int>(lines.size());
        // The 5 extra rows are the two frame lines, a blank row above and below the text, and the
        // button row.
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
        // Every line is indented by the mark's width, so wrapped text stays clear of it.
        for (int i = 0; i < textRows; ++i) {
            canvas.Text(frame.row + 2 + i, left + mark, lines[i], textCells, Look(Role::Dialog));
        }
        const int buttonCol = frame.col + (frame.cols - CellWidth(button)) / 2;
        canvas.Text(frame.Bottom() - 2, buttonCol, button, CellWidth(button), Look(Role::Focus));
    }

private:
    std::wstring caption_;
    std::wstring text_;
    bool error_;
    bool closed_ = false;
};

}  // namespace

void RunMessageBox(std::string_view utf8Caption, std::string_view utf8Text, MessageIcon icon) {
    MessageBox box(utf8Caption, utf8Text, icon);
    box.Run();
}

}  // namespace ui::terminal
