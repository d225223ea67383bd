/*
 * Funnels normal exit, fatal signals and the closing of the last layer into a single endwin, with
 * g_cursesActive deciding whether one is still due.
 */
#include "terminal/terminal_restore.h"

#include <csignal>
#include <cstdlib>

#include "terminal/curses_wide.h"

namespace ui::terminal {

namespace {

// Of this type because the signal handler reads and writes it while other code may be using it.
volatile std::sig_atomic_t g_cursesActive = 0;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreOnSignal(int signalNumber) {
    // endwin is what every curses program does here; the program ends right after.
    if (g_cursesActive) {
        // Cleared first, so that a further signal during endwin does not call it again.
        g_cursesActive = 0;
        endwin();
    }
    // The raised signal is held back until this handler returns; then the default action ends the
    // process, and its parent sees the signal as the cause.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

extern "C" void RestoreAtExit() { RestoreTerminal(); }

}  // namespace

void InstallTerminalRestore() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(RestoreAtExit);
    for (int signalNumber : kFatalSignals) {
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_handler = RestoreOnSignal;
        struct sigaction previous {};
        sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // e.g. started with nohup: leave it ignored
        sigaction(signalNumber, &action, nullptr);
    }
}

void MarkCursesActive(bool active) { g_cursesActive = active ? 1 : 0; }

void RestoreTerminal() {
    if (!g_cursesActive) return;
    g_cursesActive = 0;
    endwin();
}

}  // namespace ui::terminal
