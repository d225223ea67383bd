// Application-wide Windows services of the class library.
#include "win32/windows_api.h"

#include <commctrl.h>

#include "ui/app.h"
#include "win32/system_library.h"

namespace ui {

// comctl32 is not a Known DLL: it is loaded from the system folder, never imported.
void InitCommonControls() {
    const auto init = win32::SystemFunction<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(L"comctl32.dll",
                                                                                       "InitCommonControlsEx");
    if (init == nullptr) return;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);  // 8
    controls.dwICC = ICC_WIN95_CLASSES;  // 0xFF
    init(&controls);
}

void RegisterForRestart() {
    // Restart only: the restarted program gets the same command line, nothing is recovered.
    RegisterApplicationRestart(nullptr, 0);
}

}  // namespace ui
