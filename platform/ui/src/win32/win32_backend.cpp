// The real dialogs: templates compiled into the executable, a modal loop of our own so the
// application sees every key-down first, the system's message box and pickers.
#include <vector>

#include "ui/app.h"
#include "win32/dialog_resource.h"
#include "win32/dialog_window.h"
#include "win32/retry_box.h"
#include "win32/shell_pickers.h"
#include "win32/wide_text.h"
#include "win32/window_placement.h"

namespace ui::win32 {
namespace {

INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* window = reinterpret_cast<DialogWindow*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        window->SetHandle(hwnd);
        // A program the user starts gets the foreground with its first window. Wine without a
        // window manager gives it only on request, and the request must come before the dialog
        // manager activates the window (focus of the first tab stop), or the caption stays grey.
        if (!GetWindow(hwnd, GW_OWNER)) SetForegroundWindow(hwnd);
        DialogAccess::AttachWindow(window->Dialog(), window);
        RECT before{}, after{};
        GetWindowRect(hwnd, &before);
        const BOOL focusFirst = window->Dialog().OnInitDialog() ? TRUE : FALSE;
        // Centred after the initialisation, unless the dialog placed itself there.
        if (GetWindowRect(hwnd, &after) && EqualRect(&before, &after)) CenterOnOwner(hwnd);
        return focusFirst;
    }
    auto* window = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!window) return FALSE;
    CDialog& dialog = window->Dialog();
    switch (message) {
    case WM_COMMAND:
        // A click, or Enter and Escape through the dialog manager (the dialogs have no menus).
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        DialogAccess::Command(dialog, LOWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        if (!dialog.OnSysCommand(static_cast<unsigned>(wParam))) return FALSE;
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_PAINT:
        return window->Paint() ? TRUE : FALSE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(window->Icon());
    case WM_SETCURSOR:
        if (!window->WaitCursorOn()) return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

bool SwallowedByApplication(const MSG& msg) {
    CWinApp* app = CWinApp::Current();
    return app && app->PreTranslateKeyDown(static_cast<int>(msg.wParam));
}

void RunMessageLoop(DialogWindow& window) {
    MSG msg;
    while (!window.Ended()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {  // WM_QUIT: leave it for the loop outside, end this dialog
            PostQuitMessage(static_cast<int>(msg.wParam));
            window.End(IDCANCEL);
            break;
        }
        if (got == -1) {
            window.End(IDCANCEL);
            break;
        }
        if (msg.message == WM_KEYDOWN && SwallowedByApplication(msg)) continue;
        if (!IsDialogMessageW(window.Handle(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

class Win32Backend final : public DialogBackend {
public:
    int RunModal(CDialog& dialog) override {
        DialogResource resource;
        if (!LoadDialogResource(dialog.TemplateId(), resource)) return -1;

        HWND owner = ActiveWindow();
        // The owner is disabled first, as a modal dialog box does, so it takes no input meanwhile.
        const bool ownerWasEnabled = owner && !EnableWindow(owner, FALSE);
        DialogWindow window(dialog);
        openDialogs_.push_back(&window);
        HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                               reinterpret_cast<LPCDLGTEMPLATEW>(resource.bytes.data()),
                                               owner, DialogProcedure, reinterpret_cast<LPARAM>(&window));
        if (hwnd) {
            // Shown whatever the template's WS_VISIBLE says, as modal dialog boxes are; a dialog
            // that ended during its initialisation is never shown.
            if (!window.Ended()) {
                ShowWindow(hwnd, SW_SHOWNORMAL);
                UpdateWindow(hwnd);
            }
            RunMessageLoop(window);
        }
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
        if (hwnd) {
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
            if (owner) SetActiveWindow(owner);
            DestroyWindow(hwnd);
        }
        DialogAccess::AttachWindow(dialog, nullptr);
        openDialogs_.pop_back();
        return hwnd ? window.Code() : -1;
    }

    void ShowMessage(std::string_view utf8Text, MessageIcon icon) override {
        const CWinApp* app = CWinApp::Current();
        const std::wstring caption = app ? Widen(app->ExecutableTitle()) : std::wstring();
        const UINT type = MB_OK | (icon == MessageIcon::Error ? MB_ICONERROR : 0);
        HWND owner = ActiveWindow();
        const MessageBoxCentring centring(owner);
        MessageBoxW(owner, Widen(utf8Text).c_str(), caption.c_str(), type);
    }

    bool AskRetryOrCancel(std::string_view utf8Text) override {
        const CWinApp* app = CWinApp::Current();
        const std::wstring caption = app ? Widen(app->ExecutableTitle()) : std::wstring();
        return RunRetryBox(ActiveWindow(), Widen(utf8Text), caption);
    }

    bool PickFolder(std::string_view utf8Title, std::string& ansiPath) override {
        return PickFolderWithShell(ActiveWindow(), utf8Title, ansiPath);
    }

    bool PickFileToOpen(std::string& ansiPath) override { return PickFileWithOpenDialog(ActiveWindow(), ansiPath); }

private:
    // The innermost running dialog: owner of message boxes, pickers and nested dialogs.
    HWND ActiveWindow() const { return openDialogs_.empty() ? nullptr : openDialogs_.back()->Handle(); }

    std::vector<DialogWindow*> openDialogs_;
};

}  // namespace
}  // namespace ui::win32

namespace ui {

DialogBackend* CreateNativeBackend() {
    return new win32::Win32Backend;
}

}  // namespace ui
