#pragma once
// ShowMessage in the terminal: a centred box with the program's caption (MessageBoxCaption), the
// text, and one OK button that Enter, Space or Escape presses.
#include <string_view>

#include "ui/common_dialogs.h"

namespace ui::terminal {

void RunMessageBox(std::string_view utf8Caption, std::string_view utf8Text, MessageIcon icon);

}  // namespace ui::terminal
