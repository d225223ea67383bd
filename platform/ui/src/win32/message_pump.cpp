// The thread's windows while the program works outside the dialog's loop: every message waiting
// is handled (paint, move, activation), except key presses, which would reach the dialog manager
// (Escape presses Cancel) while the program cannot take them.
#include "win32/windows_api.h"

#include "ui/app.h"

namespace ui {

void ProcessPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {  // for the modal loop to see once the work is done
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
        DispatchMessageW(&msg);
    }
}

}  // namespace ui
