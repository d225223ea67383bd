#pragma once
// What each part of the screen looks like: colours where the terminal has them, plain
// attributes (underline, reverse, dim) where it has not.
#include "terminal/curses_wide.h"

namespace ui::terminal {

enum class Role {
    Screen,    // behind the dialogs
    Dialog,    // dialog face, texts, frames
    Caption,   // the caption in the top frame line
    Field,     // edit boxes and list boxes
    Selected,  // selected text, the list entry under the caret
    Focus,     // the button that has the focus
    Disabled,  // a disabled control
    Status,    // the busy line
};

void SetUpPalette();  // after initscr
attr_t Look(Role role);
// Whether the terminal has colours. Those without (vt100, xterm-mono) have no dim attribute
// either: their disabled buttons are marked in the text, and their edit boxes are framed, as rows
// of underlined blanks do not read as a box.
bool HasColours();

}  // namespace ui::terminal
