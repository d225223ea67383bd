#pragma once
// A small pop-up menu (the system menu), drawn with the curses menu library: arrows move,
// Enter or an entry's access key chooses, Escape or Alt+Space closes it.
#include <optional>
#include <string>
#include <vector>

#include "terminal/canvas.h"
#include "terminal/layer.h"

namespace ui::terminal {

struct MenuEntry {
    unsigned command = 0;
    std::string utf8Text;  // may hold an access key "(&A)"
    bool separator = false;
};

// Shows `entries` with the top-left corner at (row, col); the chosen entry's command, if any.
std::optional<unsigned> RunPopupMenu(const std::vector<MenuEntry>& entries, int row, int col);

}  // namespace ui::terminal
