#pragma once
// Keys read from the terminal, and the Windows virtual-key codes the programs' key hook expects.

namespace ui::terminal {

enum class KeyName {
    None,  // nothing usable (an Alt combination we do not use, a stray control character)
    Char,  // a character to type; Key::ch holds it
    Enter, Escape, Tab, BackTab, Space,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Backspace, Delete,
    AltSpace,  // opens the system menu (ESC then space in a terminal)
    Resize,
};

struct Key {
    KeyName name = KeyName::None;
    wchar_t ch = 0;
};

// Blocks until a key arrives (curses must be running).
Key ReadKey();

// The virtual-key code Windows would report for `key`'s key-down: VK_RETURN 13, VK_ESCAPE 27,
// VK_TAB 9, letters as 'A'..'Z', digits as '0'..'9', the US layout's keys for punctuation, and
// VK_PROCESSKEY (0xE5, as for text composed by an input method) for other characters.
// 0 for keys that are no key-down of the dialog (Resize, None, and Alt+Space, a system key).
int VirtualKeyOf(const Key& key);

}  // namespace ui::terminal
