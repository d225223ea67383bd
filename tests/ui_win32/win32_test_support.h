#pragma once
// Helpers of the Win32 backend's in-process tests: a dialog and an application that record their
// hooks, and steps that run from inside the modal loops (thread timers), where the test thread is.
#include <functional>
#include <string>
#include <vector>

#include "ui/app.h"
#include "win32/dialog_window.h"
#include "win32_test_ids.h"

// <windows.h> (through dialog_window.h) makes IDOK and IDCANCEL macros of the same values as
// ui::IDOK and ui::IDCANCEL; the tests use the macros.

inline constexpr unsigned kAboutCommand = 16;

class ProbeApp : public ui::CWinApp {
public:
    std::vector<int> keys;
    // Records every key-down and swallows X.
    bool PreTranslateKeyDown(int virtualKey) override;
};

class ProbeDialog : public ui::CDialog {
public:
    explicit ProbeDialog(int templateId = IDD_W32_MAIN) : CDialog(templateId) {}

    std::function<void(ProbeDialog&)> onInit;
    std::function<bool(ProbeDialog&)> onPaint;
    std::vector<int> clicks;
    std::vector<unsigned> sysCommands;
    std::string textAtOk;  // the edit box's text when OK came

    HWND Handle() const { return static_cast<ui::win32::DialogWindow*>(ui::DialogAccess::Window(*this))->Handle(); }
    HWND Control(int id) const { return GetDlgItem(Handle(), id); }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnClicked(int controlId) override { clicks.push_back(controlId); }
    // Handles the About command only.
    bool OnSysCommand(unsigned command) override;
    bool OnPaint() override { return onPaint && onPaint(*this); }
};

// Runs `step` from the modal loop that is running once it has nothing else to do.
void AfterShown(std::function<void()> step);
// Runs `step` with the first visible dialog box of this thread other than `except` once one is
// shown (a message box, a picker); a test failure when none comes within 10 s.
void WhenDialogShows(std::function<void(HWND)> step, HWND except = nullptr);

void PostKey(HWND target, WPARAM key);
std::wstring WindowText(HWND window);
