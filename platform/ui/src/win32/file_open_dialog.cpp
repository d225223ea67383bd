/*
 * Shows the system's file-open dialog through a function looked up at run time and returns the
 * chosen path in the active code page; `ansiPath` changes only on success.
 */
#include "win32/shell_pickers.h"
#include "win32/system_library.h"

#include <commdlg.h>

namespace ui::win32 {

bool PickFileWithOpenDialog(HWND owner, std::string& ansiPath) {
    // comdlg32 from the system folder at first use (see system_library.h).
    PreloadShellDependencies();
    static const auto getOpenFileName = SystemFunction<decltype(&::GetOpenFileNameA)>(L"comdlg32.dll", "GetOpenFileNameA");
    if (getOpenFileName == nullptr) return false;
    char path[MAX_PATH] = "";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Zero means a cancel as well as an error, such as a path too long for the buffer.
    if (!getOpenFileName(&request)) return false;
    ansiPath = path;
    return true;
}

}  // namespace ui::win32
