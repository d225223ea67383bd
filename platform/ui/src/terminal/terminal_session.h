#pragma once
// The terminal while dialogs are open: curses is started by the first layer and ended when the
// last one closes, so the program's own output before and after lands on a normal terminal.
#include <string>

#include "terminal/layer.h"

namespace ui::terminal {

// Pushes `layer` and starts curses when needed. False when no terminal can be driven (no TERM,
// for example); nothing is pushed then.
bool OpenLayer(Layer& layer);
// Pops `layer` (the top one); ends curses when it was the last.
void CloseLayer(Layer& layer);
bool IsTopLayer(const Layer& layer);

// Paints every layer and the busy line, then updates the terminal.
void RedrawScreen();

// The busy line at the bottom of the screen (the wait cursor); drawn at once.
void SetBusy(bool on);
// What the busy line says (UTF-8); empty: " 処理中... ". Drawn at once while the line is on.
void SetBusyText(const std::string& utf8Text);

}  // namespace ui::terminal
