#include "terminal/curses_wide.h"

#include "terminal/keys.h"

namespace ui::terminal {

namespace {

// How long a character may follow ESC to count as an Alt combination (terminals send both at once).
constexpr int kAltFollowMs = 40;

Key FromKeyCode(wint_t code) {
    switch (code) {
        case KEY_ENTER: return {KeyName::Enter};
        case KEY_BTAB: return {KeyName::BackTab};
        case KEY_UP: return {KeyName::Up};
        case KEY_DOWN: return {KeyName::Down};
        case KEY_LEFT: return {KeyName::Left};
        case KEY_RIGHT: return {KeyName::Right};
        case KEY_HOME: return {KeyName::Home};
        case KEY_END: return {KeyName::End};
        case KEY_PPAGE: return {KeyName::PageUp};
        case KEY_NPAGE: return {KeyName::PageDown};
        case KEY_BACKSPACE: return {KeyName::Backspace};
        case KEY_DC: return {KeyName::Delete};
        case KEY_RESIZE: return {KeyName::Resize};
        default: return {KeyName::None};
    }
}

Key FromCharacter(wint_t c) {
    switch (c) {
        case L'\r':
        case L'\n': return {KeyName::Enter};
        case L'\t': return {KeyName::Tab};
        case L' ': return {KeyName::Space, L' '};
        case 0x08:
        case 0x7F: return {KeyName::Backspace};
        default: break;
    }
    if (c < 0x20) return {KeyName::None};
    return {KeyName::Char, static_cast<wchar_t>(c)};
}

Key AfterEscape() {
    wint_t next = 0;
    timeout(kAltFollowMs);
    const int r = get_wch(&next);
    timeout(-1);
    if (r == ERR) return {KeyName::Escape};
    if (r == OK && next == L' ') return {KeyName::AltSpace};
    if (r == OK && next >= 0x20 && next != 0x7F) return {KeyName::None};  // Alt+key: no use here
    // Another escape or a function key: it is a key of its own.
    if (r == KEY_CODE_YES) {
        ungetch(static_cast<int>(next));
    } else {
        unget_wch(static_cast<wchar_t>(next));
    }
    return {KeyName::Escape};
}

}  // namespace

Key ReadKey() {
    for (;;) {
        wint_t c = 0;
        const int r = get_wch(&c);
        if (r == ERR) continue;  // interrupted by a signal
        if (r == KEY_CODE_YES) return FromKeyCode(c);
        if (c == 0x1B) return AfterEscape();
        return FromCharacter(c);
    }
}

}  // namespace ui::terminal
