#pragma once
// Message boxes and the two pickers.
#include <string>
#include <string_view>

namespace ui {

enum class MessageIcon { None, Error };

// Modal box with one OK button over the active dialog; caption = the executable's name without
// extension. Returns when dismissed.
void ShowMessage(std::string_view utf8Text, MessageIcon icon = MessageIcon::None);

// Modal error box with the buttons 再試行 and キャンセル over the active dialog (caption as
// ShowMessage's). True when 再試行 was pressed; キャンセル, Escape and closing the box cancel.
bool AskRetryOrCancel(std::string_view utf8Text);

// Folder picker with the desktop as root. `ansiPath` holds the initial selection (possibly empty)
// and receives the chosen folder (active code page). True when a folder was chosen.
bool PickFolder(std::string_view utf8Title, std::string& ansiPath);

// File-open dialog without owner, filter, default extension or initial name. True with the full
// path (active code page) when closed with OK.
bool PickFileToOpen(std::string& ansiPath);

}  // namespace ui
