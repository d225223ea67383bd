#pragma once
// The caption of the program's message boxes.
#include <string>

namespace ui {

// The caption of the main dialog's template while the program has one, as Windows
// shows the executable's own name there; else the executable's name. A Linux executable's name is
// written in lower case, so the caption, not the file name, is the program's own title.
std::string MessageBoxCaption();

}  // namespace ui
