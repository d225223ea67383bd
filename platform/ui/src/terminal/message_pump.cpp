// The terminal while the program works: keys typed meanwhile are dropped (as the Win32 dialog
// drops them), and a resized terminal is drawn again.
#include "terminal/curses_wide.h"
#include "terminal/terminal_session.h"
#include "ui/app.h"

namespace ui {

void ProcessPendingMessages() {
    if (stdscr == nullptr || isendwin()) return;  // no dialog on the terminal (script backend, console)
    bool resized = false;
    nodelay(stdscr, TRUE);
    wint_t key = 0;
    for (int got; (got = get_wch(&key)) != ERR;) {
        if (got == KEY_CODE_YES && key == KEY_RESIZE) resized = true;
    }
    nodelay(stdscr, FALSE);
    if (resized) terminal::RedrawScreen();
}

}  // namespace ui
