/*
 * Maps roles to curses attributes from one table. SetUpPalette records whether colours can be used
 * and registers the pairs; Look reads the same table, and until that call it gives the monochrome
 * attributes.
 */
#include "terminal/palette.h"

namespace ui::terminal {

namespace {

bool g_colour = false;

struct Colours {
    Role role;
    short fore;
    short back;
    attr_t extra;      // added to the colour pair
    attr_t monochrome; // used alone without colours
};

constexpr Colours kColours[] = {
    {Role::Screen, COLOR_WHITE, COLOR_BLUE, A_NORMAL, A_NORMAL},
    {Role::Dialog, COLOR_BLACK, COLOR_WHITE, A_NORMAL, A_NORMAL},
    {Role::Caption, COLOR_BLUE, COLOR_WHITE, A_BOLD, A_BOLD},
    {Role::Field, COLOR_BLACK, COLOR_CYAN, A_NORMAL, A_UNDERLINE},
    {Role::Selected, COLOR_WHITE, COLOR_BLUE, A_NORMAL, A_REVERSE},
    {Role::Focus, COLOR_WHITE, COLOR_BLUE, A_BOLD, A_REVERSE},
    {Role::Disabled, COLOR_BLACK, COLOR_WHITE, A_DIM, A_DIM},
    {Role::Status, COLOR_BLACK, COLOR_YELLOW, A_BOLD, A_REVERSE | A_BOLD},
};

// Pair 0 is the terminal's default and not ours to define, so roles count from 1: Screen is 1,
// Dialog 2.
short PairOf(Role role) { return static_cast<short>(static_cast<int>(role) + 1); }

}  // namespace

void SetUpPalette() {
    g_colour = has_colors() && start_color() == OK;
    if (!g_colour) return;
    for (const auto& c : kColours) init_pair(PairOf(c.role), c.fore, c.back);
}

bool HasColours() { return g_colour; }

attr_t Look(Role role) {
    for (const auto& c : kColours) {
        if (c.role != role) continue;
        if (!g_colour) return c.monochrome;
        return static_cast<attr_t>(COLOR_PAIR(PairOf(c.role))) | c.extra;
    }
    // Reached only for a role without a row in kColours.
    return A_NORMAL;
}

}  // namespace ui::terminal
