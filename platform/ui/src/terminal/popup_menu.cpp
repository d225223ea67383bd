/*
 * Runs a modal pop-up as one layer of the terminal: Run pushes the layer, passes keys to OnKey
 * until closed_ is set, then pops it and hands back chosen_. Keys are not given to the menu
 * library; they only move caret_ or close the menu, and Draw builds the library's menu anew from
 * caret_ each time. The entries, labels and access keys lie in parallel vectors, so one index
 * serves them all. Release undoes what Draw built and runs before each new drawing, on failure and
 * at destruction.
 */
#include "terminal/popup_menu.h"

#include <algorithm>
#include <cwctype>

#include "terminal/curses_wide.h"
#include "terminal/modal_loop.h"
#include "terminal/palette.h"
#include "terminal/terminal_session.h"
#include "terminal/text_cells.h"

#include <menu.h>

namespace ui::terminal {

namespace {

// Owns the curses objects it creates; the labels, keys and width are worked out once, in the
// constructor.
class PopupMenu final : public Layer {
public:
    PopupMenu(const std::vector<MenuEntry>& entries, int row, int col)
        : entries_(entries), row_(row), col_(col) {
        for (const auto& e : entries_) {
            const std::wstring shown = WithoutAccessMarks(WideFromUtf8(e.utf8Text));
            labels_.push_back(shown);
            // A separator gets 0, which OnKey skips, so its text can never act as an access key.
            keys_.push_back(e.separator ? 0 : AccessKey(WideFromUtf8(e.utf8Text)));
            width_ = std::max(width_, CellWidth(shown));
        }
        // Starting one before the first entry finds the first that is not a separator; if there is
        // none, caret_ stays -1.
        caret_ = Step(-1, +1);
    }
    ~PopupMenu() override { Release(); }

    std::optional<unsigned> Run() {
        // Nothing was pushed when this fails, so there is nothing to close.
        if (!OpenLayer(*this)) return std::nullopt;
        RunModalLoop([this] { return closed_; }, [this](const Key& key) { OnKey(key); });
        CloseLayer(*this);
        return chosen_;
    }

    // Paints from back to front: the canvas background and frame, then the posted menu, then the
    // separator lines. Each later step overwrites cells of the earlier one, so the order matters.
    void Draw() override {
        Release();
        const int rows = static_cast<int>(entries_.size());
        // The border takes a row above and below, and a border plus a blank column on each side: 3
        // entries 10 cells wide need 5 rows and 14 columns.
        Rect frame{row_, col_, rows + 2, width_ + 4};
        // Keep it on the screen where there is room.
        frame.row = std::max(0, std::min(frame.row, LINES - frame.rows));
        // With 80 columns, a 14-cell frame asked for at column 70 moves to 66. A frame wider than
        // the screen gives a negative limit, which the outer max turns into 0.
        frame.col = std::max(0, std::min(frame.col, COLS - frame.cols));
        Canvas canvas(frame);
        canvas.Fill(frame, Look(Role::Dialog));
        canvas.Frame(frame, Look(Role::Dialog));
        const Rect inner = Intersect({frame.row + 1, frame.col + 2, rows, width_}, canvas.Clip());
        if (inner.rows < rows || inner.cols < width_) {
            // No room for the menu library's window: draw the entries as plain text.
            for (int i = 0; i < inner.rows; ++i) {
                canvas.Text(inner.row + i, inner.col, labels_[i], inner.cols,
                            i == caret_ ? Look(Role::Selected) : Look(Role::Dialog));
            }
            return;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].separator) {
                names_.push_back(" ");  // the line is drawn over it below
            } else {
                // new_item refuses an empty name, so an empty label becomes one blank.
                names_.push_back(LocaleFromWide(labels_[i].empty() ? L" " : labels_[i]));
            }
        }
        // A second pass, because each item keeps a pointer into its string in names_; adding more
        // strings could move those already there.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            ITEM* item = new_item(names_[i].c_str(), "");
            if (item == nullptr) {
                Release();
                return;
            }
            if (entries_[i].separator) item_opts_off(item, O_SELECTABLE);
            items_.push_back(item);
        }
        // new_menu finds the end of the item array by this null.
        items_.push_back(nullptr);
        menu_ = new_menu(items_.data());
        // A derived window shares its cells with stdscr, so the refresh of the whole screen shows
        // the menu too.
        sub_ = derwin(stdscr, inner.rows, inner.cols, inner.row, inner.col);
        if (menu_ == nullptr || sub_ == nullptr) {
            Release();
            return;
        }
        // The default mark would take a column in front of each item, and width_ leaves no room
        // for it.
        set_menu_mark(menu_, "");
        // Without this the library shows at most 16 rows at a time.
        set_menu_format(menu_, rows, 1);
        set_menu_win(menu_, stdscr);
        set_menu_sub(menu_, sub_);
        set_menu_back(menu_, Look(Role::Dialog));
        // Items that are not selectable are drawn in the grey look; making it the dialog's keeps
        // separators from standing out.
        set_menu_grey(menu_, Look(Role::Dialog));
        set_menu_fore(menu_, Look(Role::Selected));
        if (caret_ >= 0) set_current_item(menu_, items_[caret_]);
        if (post_menu(menu_) != E_OK) {
            Release();
            return;
        }
        // Marks the lines as changed in stdscr as well, which the later refresh relies on.
        wsyncup(sub_);
        for (int i = 0; i < rows; ++i) {
            // Runs from border to border, two cells wider than the menu itself, and comes after
            // post_menu, which would otherwise paint the blank item over it.
            if (entries_[i].separator) canvas.HorizontalLine(inner.row + i, frame.col + 1, frame.cols - 2, Look(Role::Dialog));
        }
    }

private:
    // The order counts: a menu must be unposted before it is freed, and items can be freed only
    // once no menu holds them. Their strings go after them. Everything is reset, so a second call
    // finds nothing to do.
    void Release() {
        if (menu_ != nullptr) {
            unpost_menu(menu_);
            free_menu(menu_);
            menu_ = nullptr;
        }
        for (ITEM* item : items_) {
            if (item != nullptr) free_item(item);
        }
        items_.clear();
        names_.clear();
        if (sub_ != nullptr) {
            delwin(sub_);
            sub_ = nullptr;
        }
    }

    // The next choosable entry from `from` in direction `step`; `from` itself when there is none.
    int Step(int from, int step) const {
        const int count = static_cast<int>(entries_.size());
        // With entries A, separator, B, going down from 0 skips 1 and gives 2; going down from 2
        // stays at 2, as there is no wrap-around.
        for (int i = from + step; i >= 0 && i < count; i += step) {
            if (!entries_[i].separator) return i;
        }
        return from;
    }

    void Choose(int index) {
        // Enter with nothing choosable leaves the menu open.
        if (index < 0 || entries_[index].separator) return;
        chosen_ = entries_[index].command;
        closed_ = true;
    }

    void OnKey(const Key& key) {
        const int count = static_cast<int>(entries_.size());
        switch (key.name) {
            case KeyName::Up: caret_ = Step(caret_, -1); break;
            case KeyName::Down: caret_ = Step(caret_, +1); break;
            case KeyName::Home: caret_ = Step(-1, +1); break;
            case KeyName::End: caret_ = Step(count, -1); break;
            case KeyName::Enter:
            case KeyName::Space: Choose(caret_); break;
            case KeyName::Escape:
            case KeyName::AltSpace: closed_ = true; break;
            case KeyName::Char: {
                // AccessKey upper-cases too, so either case of the letter matches. When two
                // entries share a key, the first wins.
                const auto upper = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(key.ch)));
                for (int i = 0; i < count; ++i) {
                    if (keys_[i] != 0 && keys_[i] == upper) {
                        Choose(i);
                        break;
                    }
                }
                break;
            }
            default: break;
        }
    }

    std::vector<MenuEntry> entries_;
    std::vector<std::wstring> labels_;
    std::vector<wchar_t> keys_;
    int row_, col_;
    int width_ = 1;
    int caret_ = -1;
    bool closed_ = false;
    // Stays empty on Escape or Alt+Space, which is how the caller tells a cancelled menu from a
    // command of 0.
    std::optional<unsigned> chosen_;

    MENU* menu_ = nullptr;
    WINDOW* sub_ = nullptr;
    std::vector<ITEM*> items_;
    std::vector<std::string> names_;
};

}  // namespace

std::optional<unsigned> RunPopupMenu(const std::vector<MenuEntry>& entries, int row, int col) {
    if (entries.empty()) return std::nullopt;
    PopupMenu menu(entries, row, col);
    return menu.Run();
}

}  // namespace ui::terminal
