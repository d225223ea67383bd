#include "terminal/list_view.h"

#include "terminal/palette.h"
#include "terminal/text_cells.h"

namespace ui::terminal {

namespace {

constexpr wchar_t kCutMark = L'\u2026';

// A menu item name must be printable and not empty; it is cut to the width of the list.
std::string ItemName(const std::string& utf8, int cells) {
    std::wstring shown = FitEndToCells(WideFromUtf8(utf8), cells);
    for (wchar_t& c : shown) c = Printable(c);
    if (shown.empty()) shown = L" ";
    return LocaleFromWide(shown);
}

}  // namespace

std::wstring FitEndToCells(std::wstring_view text, int cells) {
    if (CellWidth(text) <= cells) return std::wstring(text);
    const int room = cells - CellWidth(kCutMark);
    if (room < 0) return ClipToCells(text, cells);
    std::size_t begin = text.size();
    int used = 0;
    while (begin > 0 && used + CellWidth(text[begin - 1]) <= room) {
        --begin;
        used += CellWidth(text[begin]);
    }
    // A combining mark whose base character did not fit goes with it.
    while (begin < text.size() && CellWidth(text[begin]) == 0) ++begin;
    return kCutMark + std::wstring(text.substr(begin));
}

ListView::~ListView() { Release(); }

void ListView::Release() {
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

void ListView::Paint(const Canvas& canvas, const Rect& area, const std::vector<std::string>& entries,
                     const ListCaret& position, bool focused, bool enabled) {
    Release();
    const Rect shown = Intersect(area, canvas.Clip());
    const attr_t back = enabled ? Look(Role::Field) : Look(Role::Disabled);
    Canvas(shown).Fill(shown, back);
    if (shown.Empty() || entries.empty()) return;

    // Only whole rows of the view are drawn: the rows cut off at the top are skipped.
    const int skipped = shown.row - area.row;
    const int cellsSkipped = shown.col - area.col;
    if (cellsSkipped > 0) return;  // a list cut on its left side is not drawn at all

    names_.reserve(entries.size());
    for (const auto& item : entries) names_.push_back(ItemName(item, shown.cols));
    for (const auto& name : names_) {
        ITEM* item = new_item(name.c_str(), "");
        if (item == nullptr) {
            Release();
            return;
        }
        items_.push_back(item);
    }
    items_.push_back(nullptr);

    menu_ = new_menu(items_.data());
    sub_ = derwin(stdscr, shown.rows, shown.cols, shown.row, shown.col);
    if (menu_ == nullptr || sub_ == nullptr) {
        Release();
        return;
    }
    set_menu_mark(menu_, "");
    set_menu_format(menu_, shown.rows, 1);
    set_menu_win(menu_, stdscr);
    set_menu_sub(menu_, sub_);
    set_menu_back(menu_, back);
    set_menu_grey(menu_, back);
    set_menu_fore(menu_, focused && enabled ? Look(Role::Selected) : back);
    const int count = static_cast<int>(entries.size());
    int top = position.Top() + skipped;
    if (top > count - shown.rows) top = count - shown.rows;
    if (top < 0) top = 0;
    set_top_row(menu_, top);
    const int caret = position.Caret();
    if (caret >= top && caret < top + shown.rows) set_current_item(menu_, items_[caret]);
    if (post_menu(menu_) != E_OK) {
        Release();
        return;
    }
    wsyncup(sub_);
}

}  // namespace ui::terminal
