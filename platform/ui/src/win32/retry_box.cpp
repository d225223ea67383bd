#include "win32/retry_box.h"

#include "win32/window_placement.h"

namespace ui::win32 {
namespace {

thread_local bool wordingPending = false;

// The first box this thread activates gets the words, before it is shown.
LRESULT CALLBACK WordButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && wordingPending) {
        HWND box = reinterpret_cast<HWND>(wParam);
        SetDlgItemTextW(box, IDRETRY, L"再試行");
        SetDlgItemTextW(box, IDCANCEL, L"キャンセル");
        wordingPending = false;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool RunRetryBox(HWND owner, const std::wstring& text, const std::wstring& caption) {
    const MessageBoxCentring centring(owner);
    HHOOK hook = SetWindowsHookExW(WH_CBT, WordButtons, nullptr, GetCurrentThreadId());
    wordingPending = hook != nullptr;
    const int pressed = MessageBoxW(owner, text.c_str(), caption.c_str(), MB_RETRYCANCEL | MB_ICONERROR);
    wordingPending = false;
    if (hook) UnhookWindowsHookEx(hook);
    return pressed == IDRETRY;
}

}  // namespace ui::win32
