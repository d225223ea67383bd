// Application-wide Windows services of the class library.
#include "win32/windows_api.h"

#include <commctrl.h>

#include "ui/app.h"

namespace ui {

void InitCommonControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);  // 8
    controls.dwICC = ICC_WIN95_CLASSES;  // 0xFF
    InitCommonControlsEx(&controls);
}

void RegisterForRestart() {
    // Restart only: the restarted program gets the same command line, nothing is recovered.
    RegisterApplicationRestart(nullptr, 0);
}

}  // namespace ui
