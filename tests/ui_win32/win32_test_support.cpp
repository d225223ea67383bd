/*
 * Runs test steps from inside a modal loop through thread timers, whose callbacks run when that
 * loop dispatches messages. AfterShown and WhenDialogShows each park a step in a file-level
 * variable and return at once, so they are called before the modal call they act on. There is one
 * slot of each kind: arming it again before its step has run replaces that step.
 */
#include "win32_test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kPollMs = 10;
constexpr int kPollLimit = 1000;

std::function<void()> pendingStep;

void CALLBACK RunPendingStep(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    // Emptied before the call, so that a step may itself call AfterShown and its new step is not
    // wiped afterwards.
    auto step = std::move(pendingStep);
    pendingStep = nullptr;
    if (step) step();
}

struct DialogWait {
    std::function<void(HWND)> step;
    HWND except = nullptr;
    int polls = 0;
    HWND found = nullptr;
};
DialogWait dialogWait;

BOOL CALLBACK FindShownDialog(HWND window, LPARAM) {
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    // #32770 is the system's window class for dialog boxes, message boxes included.
    if (window != dialogWait.except && IsWindowVisible(window) && std::wstring(className) == L"#32770") {
        dialogWait.found = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK PollForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    dialogWait.found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, 0);
    // 1000 polls at 10 ms make about 10 s; the poll that reaches the limit falls through and
    // records the failure.
    if (!dialogWait.found && ++dialogWait.polls < kPollLimit) return;
    KillTimer(nullptr, timer);
    auto step = std::move(dialogWait.step);
    HWND found = dialogWait.found;
    dialogWait = {};
    if (!found) {
        ADD_FAILURE() << "no dialog box was shown";
        return;
    }
    step(found);
}

}  // namespace

bool ProbeApp::PreTranslateKeyDown(int virtualKey) {
    keys.push_back(virtualKey);
    return virtualKey == 'X';
}

bool ProbeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (onInit) onInit(*this);
    return true;
}

void ProbeDialog::OnOK() {
    textAtOk = GetControlText(IDC_W32_EDIT);
    CDialog::OnOK();
}

bool ProbeDialog::OnSysCommand(unsigned command) {
    sysCommands.push_back(command);
    // The system uses the low four bits of a WM_SYSCOMMAND code itself, so 0x10 to 0x1F all count
    // as kAboutCommand.
    return (command & 0xFFF0) == kAboutCommand;
}

void AfterShown(std::function<void()> step) {
    pendingStep = std::move(step);
    SetTimer(nullptr, 0, kPollMs, RunPendingStep);
}

void WhenDialogShows(std::function<void(HWND)> step, HWND except) {
    dialogWait = {};
    dialogWait.step = std::move(step);
    dialogWait.except = except;
    SetTimer(nullptr, 0, kPollMs, PollForDialog);
}

void PostKey(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low word is the repeat
    // count, 1.
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

std::wstring WindowText(HWND window) {
    wchar_t buffer[512] = L"";
    GetWindowTextW(window, buffer, 512);
    return buffer;
}
