#pragma once
// The shell's folder picker and the common file-open dialog, as the programs use them.
#include <string>
#include <string_view>

#include "win32/windows_api.h"

namespace ui::win32 {

// Desktop as root; `ansiPath` is the initial selection and receives the chosen folder.
bool PickFolderWithShell(HWND owner, std::string_view utf8Title, std::string& ansiPath);
// No filter, default extension or initial name.
bool PickFileWithOpenDialog(HWND owner, std::string& ansiPath);

}  // namespace ui::win32
