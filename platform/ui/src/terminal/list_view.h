#pragma once
// Shows a list box on the screen through the curses menu library: one menu item per entry, the
// caret as the menu's current item, the view's top entry as the menu's top row.
#include <string>
#include <string_view>
#include <vector>

#include "terminal/canvas.h"
#include "terminal/curses_wide.h"
#include "terminal/list_model.h"

#include <menu.h>

namespace ui::terminal {

// An entry as the list shows it in `cells` cells: whole when it fits; otherwise its end behind a
// leading "…", so that of a long path the file name (and its program number) stays in sight. Only
// whole characters are kept, a combining mark with its base character.
std::wstring FitEndToCells(std::wstring_view text, int cells);

class ListView {
public:
    ListView() = default;
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    // Draws `entries` into `area` (already clipped to the screen by the caller's canvas) from the
    // top entry of `position`; the caret entry is highlighted when `focused`.
    void Paint(const Canvas& canvas, const Rect& area, const std::vector<std::string>& entries,
               const ListCaret& position, bool focused, bool enabled);
    void Release();

private:
    MENU* menu_ = nullptr;
    WINDOW* sub_ = nullptr;
    std::vector<ITEM*> items_;
    std::vector<std::string> names_;  // the items point into these
};

}  // namespace ui::terminal
