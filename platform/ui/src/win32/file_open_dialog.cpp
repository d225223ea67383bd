#include "win32/shell_pickers.h"

#include <commdlg.h>

namespace ui::win32 {

bool PickFileWithOpenDialog(std::string& ansiPath) {
    char path[MAX_PATH] = "";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = nullptr;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!GetOpenFileNameA(&request)) return false;
    ansiPath = path;
    return true;
}

}  // namespace ui::win32
