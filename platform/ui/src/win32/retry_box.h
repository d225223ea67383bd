#pragma once
// The retry box on Windows: MessageBoxW with MB_RETRYCANCEL, its buttons worded 再試行 and
// キャンセル whatever the system's language (the system words them in its own).
#include <string>

#include "win32/windows_api.h"

namespace ui::win32 {

// True when 再試行 was pressed.
bool RunRetryBox(HWND owner, const std::wstring& text, const std::wstring& caption);

}  // namespace ui::win32
