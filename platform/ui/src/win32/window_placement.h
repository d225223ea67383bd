#pragma once
// Where modal windows open, as the class library's CenterWindow puts its dialogs: centred on the
// owner when it has a visible, unminimised one, else on the work area of the monitor, and kept
// inside that work area.
#include "win32/windows_api.h"

namespace ui::win32 {

// The top-left corner that centres `window` on `around`, moved inside `workArea` as far as it fits
// (the top-left corner stays in sight when the window is larger than the work area).
POINT CenteredOrigin(const RECT& window, const RECT& around, const RECT& workArea);

// Moves `window` (not a child window) as above; its size, z-order and activation stay.
void CenterOnOwner(HWND window);

// While it lives, the first message box this thread activates with `owner` as its owner is
// centred over `owner` as CenterOnOwner does (a thread-local CBT hook). With no owner it does
// nothing: the system centres an unowned box itself.
class MessageBoxCentring {
public:
    explicit MessageBoxCentring(HWND owner);
    ~MessageBoxCentring();
    MessageBoxCentring(const MessageBoxCentring&) = delete;
    MessageBoxCentring& operator=(const MessageBoxCentring&) = delete;

private:
    HHOOK hook_ = nullptr;
    HWND previousOwner_ = nullptr;  // of an enclosing centring on this thread
};

}  // namespace ui::win32
