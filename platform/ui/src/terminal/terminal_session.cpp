/*
 * Keeps the stack of open layers and runs curses for as long as it is not empty. OpenLayer starts
 * or resumes curses and pushes; CloseLayer removes and either repaints what is left or gives the
 * terminal back. Painting goes through RedrawScreen, which redraws everything from the bottom
 * layer up, with the busy line last.
 */
#include "terminal/terminal_session.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/canvas.h"
#include "terminal/curses_wide.h"
#include "terminal/palette.h"
#include "terminal/terminal_restore.h"
#include "terminal/text_cells.h"

namespace ui::terminal {

namespace {

// Bottom layer first. The pointers are not owned, so a layer must be closed before it is
// destroyed.
std::vector<Layer*> g_layers;
SCREEN* g_screen = nullptr;
// Set once opening has failed; later calls then fail at once, without a second message.
bool g_unusable = false;
bool g_busy = false;
std::wstring g_busyText;

constexpr wchar_t kBusyText[] = L" 処理中... ";

// Dialog texts are UTF-8; without a UTF-8 character type curses could not show them.
void UseUtf8CharacterType() {
    // The user's own locale is tried first and replaced only if its encoding is not UTF-8; the
    // other locale categories stay untouched.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The terminal itself, also when standard input or output is redirected.
bool OpenScreen() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        // newterm reports failure by returning null, whereas initscr would end the program.
        g_screen = newterm(nullptr, stdout, stdin);
    } else if (std::FILE* tty = std::fopen("/dev/tty", "r+")) {
        g_screen = newterm(nullptr, tty, tty);
        // On success the stream stays open, since the screen goes on using it.
        if (g_screen == nullptr) std::fclose(tty);
    }
    return g_screen != nullptr;
}

// Home and End come in several encodings (xterm's, the VT220's that tmux and screen send);
// curses knows only those of the terminal description.
void AcceptOtherHomeAndEnd() {
    static constexpr struct {
        const char* sequence;
        int key;
    } kSequences[] = {{"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME},
                      {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},  {"\033OF", KEY_END}};
    for (const auto& s : kSequences) {
        // Only sequences with no binding yet are added, so the terminal description has
        // precedence.
        if (key_defined(s.sequence) == 0) define_key(s.sequence, s.key);
    }
}

bool StartCurses() {
    if (g_unusable) return false;
    // The screen outlives endwin: a later first layer skips this set-up, and the refresh in
    // RedrawScreen brings curses back.
    if (g_screen == nullptr) {
        UseUtf8CharacterType();
        InstallTerminalRestore();
        if (!OpenScreen()) {
            g_unusable = true;
            std::fprintf(stderr, "dialog: no terminal to show the dialog on (check TERM)\n");
            return false;
        }
        set_term(g_screen);
        cbreak();
        noecho();
        // Keeps Enter arriving as a carriage return instead of being turned into a line feed.
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        // With keypad on, a lone Escape looks like the start of a key sequence; curses waits 25 ms
        // for the rest rather than its usual second.
        set_escdelay(25);
        AcceptOtherHomeAndEnd();
        SetUpPalette();
    }
    MarkCursesActive(true);
    return true;
}

void DrawBusyLine() {
    Canvas canvas(ScreenRect());
    const Rect line{LINES - 1, 0, 1, COLS};
    canvas.Fill(line, Look(Role::Status));
    canvas.Text(line.row, 0, g_busyText.empty() ? std::wstring(kBusyText) : L" " + g_busyText + L" ", COLS,
                Look(Role::Status));
}

}  // namespace

bool OpenLayer(Layer& layer) {
    if (!StartCurses()) return false;
    g_layers.push_back(&layer);
    return true;
}

void CloseLayer(Layer& layer) {
    // Searched for rather than popped, so a layer that is not open is ignored and one below the
    // top can be removed.
    const auto at = std::find(g_layers.begin(), g_layers.end(), &layer);
    if (at == g_layers.end()) return;
    g_layers.erase(at);
    if (g_layers.empty()) {
        RestoreTerminal();
    } else {
        RedrawScreen();
    }
}

bool IsTopLayer(const Layer& layer) { return !g_layers.empty() && g_layers.back() == &layer; }

void RedrawScreen() {
    if (g_layers.empty()) return;
    // Clears what a closed or moved layer left behind.
    Canvas(ScreenRect()).Fill(ScreenRect(), Look(Role::Screen));
    for (Layer* layer : g_layers) layer->Draw();
    if (g_busy) DrawBusyLine();
    // Hidden first, so the cursor shows only if the top layer asks for it.
    curs_set(0);
    g_layers.back()->PlaceCursor();
    refresh();
}

void SetBusy(bool on) {
    // Remembered even with no layer open; the line then appears with the next drawing.
    g_busy = on;
    RedrawScreen();
}

void SetBusyText(const std::string& utf8Text) {
    g_busyText = WideFromUtf8(utf8Text);
    if (g_busy) RedrawScreen();
}

}  // namespace ui::terminal
