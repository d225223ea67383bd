#pragma once
// ShowMessage in the terminal: a centred box with the program's caption (MessageBoxCaption), the
// text, and one OK button that Enter, Space or Escape presses. The retry box has 再試行 (focused)
// and キャンセル, which Escape presses; the arrows and Tab move between them.
#include <string_view>

#include "ui/common_dialogs.h"

namespace ui::terminal {

void RunMessageBox(std::string_view utf8Caption, std::string_view utf8Text, MessageIcon icon);
// True when 再試行 was pressed.
bool RunRetryCancelBox(std::string_view utf8Caption, std::string_view utf8Text);

}  // namespace ui::terminal
