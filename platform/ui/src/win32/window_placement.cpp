/*
 * Works out a centred position inside a monitor's work area and moves windows there without
 * resizing or activating them. For a message box, whose handle the caller does not have before it
 * closes, a CBT hook on the thread waits for its activation and centres it then. The hook finds
 * the owner in `boxOwner`, which the guard object sets and later restores, so nested guards must
 * end in reverse order of creation.
 */
#include "win32/window_placement.h"

namespace ui::win32 {
namespace {

// The work area of the monitor nearest to `window`.
RECT WorkAreaNear(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void CenterOn(HWND window, HWND around) {
    RECT rect, aroundRect;
    if (!GetWindowRect(window, &rect)) return;
    const RECT workArea = WorkAreaNear(around ? around : window);
    if (!around || !GetWindowRect(around, &aroundRect)) aroundRect = workArea;
    const POINT origin = CenteredOrigin(rect, aroundRect, workArea);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The owner of the message box waited for on this thread.
thread_local HWND boxOwner = nullptr;

bool IsDialogBox(HWND window) {
    // With room for 7 characters and the null, a longer class name is cut to 7 and cannot pass as
    // the 6 of "#32770".
    wchar_t className[8] = L"";
    return GetClassNameW(window, className, 8) == 6 && lstrcmpW(className, L"#32770") == 0;
}

LRESULT CALLBACK CentreMessageBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && boxOwner) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (IsDialogBox(box) && GetWindow(box, GW_OWNER) == boxOwner) {
            CenterOnOwner(box);
            boxOwner = nullptr;  // once: the user may move it afterwards
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

POINT CenteredOrigin(const RECT& window, const RECT& around, const RECT& workArea) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    POINT origin{(around.left + around.right) / 2 - width / 2, (around.top + around.bottom) / 2 - height / 2};
    // The left edge is checked last, so it wins when the window is too wide: width 1200 in a work
    // area from 0 to 1000 gives -200, then 0. Top and bottom work alike.
    if (origin.x + width > workArea.right) origin.x = workArea.right - width;
    if (origin.x < workArea.left) origin.x = workArea.left;
    if (origin.y + height > workArea.bottom) origin.y = workArea.bottom - height;
    if (origin.y < workArea.top) origin.y = workArea.top;
    return origin;
}

void CenterOnOwner(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && (!IsWindowVisible(owner) || IsIconic(owner))) owner = nullptr;
    CenterOn(window, owner);
}

MessageBoxCentring::MessageBoxCentring(HWND owner) {
    if (!owner) return;
    hook_ = SetWindowsHookExW(WH_CBT, CentreMessageBox, nullptr, GetCurrentThreadId());
    // Without a hook `boxOwner` stays untouched, and the destructor has nothing to undo.
    if (!hook_) return;
    previousOwner_ = boxOwner;
    boxOwner = owner;
}

MessageBoxCentring::~MessageBoxCentring() {
    if (!hook_) return;
    UnhookWindowsHookEx(hook_);
    boxOwner = previousOwner_;
}

}  // namespace ui::win32
