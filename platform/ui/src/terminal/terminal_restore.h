#pragma once
// Leaves the terminal as it was found, however the program ends: normal exit (atexit) or a
// signal (Ctrl-C, kill, hang-up), after which the signal's default action still ends the program.

namespace ui::terminal {

void InstallTerminalRestore();  // once, before curses starts
void MarkCursesActive(bool active);
void RestoreTerminal();

}  // namespace ui::terminal
