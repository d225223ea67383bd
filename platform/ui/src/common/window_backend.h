#pragma once
// What each dialog backend (win32, terminal, script) provides, private to the framework. The
// framework's CDialog calls the window of the running dialog; the backend calls the dialog's hooks
// (CDialog::OnInitDialog, OnSysCommand, OnPaint; a button's command through DialogAccess) and
// passes every key-down through CWinApp::PreTranslateKeyDown first.
#include <memory>
#include <string>
#include <string_view>

#include "ui/common_dialogs.h"
#include "ui/dialog.h"

namespace ui {

// One open dialog window.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual void End(int code) = 0;
    virtual void Enable(int controlId, bool enable) = 0;
    virtual bool IsEnabled(int controlId) const = 0;
    virtual void SetText(int controlId, const std::string& utf8Text) = 0;
    virtual std::string GetText(int controlId) const = 0;
    virtual void AddListString(int controlId, const std::string& utf8Text) = 0;
    virtual int FocusedControlId() const = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // What the wait cursor says where it is a line of text (the terminal's busy line); empty: the
    // backend's own words. A real cursor says nothing.
    virtual void SetWaitText(const std::string& utf8Text) { (void)utf8Text; }
    virtual void SetIcon(int iconId) = 0;
    virtual void AppendSystemMenuItem(unsigned command, const std::string& utf8Text) = 0;
    virtual bool IsMinimized() const = 0;
    virtual void DrawIconCentered(int iconId) = 0;
};

// What the backends reach of a CDialog that the programs do not.
class DialogAccess {
public:
    // The window of the running dialog, set by the backend between creation and end.
    static WindowBackend* Window(const CDialog& dialog) { return dialog.window_; }
    static void AttachWindow(CDialog& dialog, WindowBackend* window) { dialog.window_ = window; }
    // WM_COMMAND from button `controlId` (a click, Enter, Escape).
    static void Command(CDialog& dialog, int controlId) { dialog.OnCommand(controlId); }
};

// One backend: how dialogs run and how the common dialogs appear.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Creates the window of `dialog`, attaches it (DialogAccess::AttachWindow), calls OnInitDialog,
    // runs until the dialog ends, detaches it and returns the code.
    virtual int RunModal(CDialog& dialog) = 0;
    virtual void ShowMessage(std::string_view utf8Text, MessageIcon icon) = 0;
    virtual bool AskRetryOrCancel(std::string_view utf8Text) = 0;  // true: retry
    virtual bool PickFolder(std::string_view utf8Title, std::string& ansiPath) = 0;
    virtual bool PickFileToOpen(std::string& ansiPath) = 0;
};

// The backend in use: script when the environment variable DIALOG_SCRIPT names a script file,
// else the platform's own (Win32 on Windows, the terminal on Linux).
DialogBackend& ActiveBackend();
// Replaces the backend in use (tests); with nullptr the next ActiveBackend() chooses again.
void SetActiveBackend(std::unique_ptr<DialogBackend> backend);

// Constructors of the backends (each defined by its backend's sources).
DialogBackend* CreateScriptBackend(const std::string& scriptPath);
DialogBackend* CreateNativeBackend();

}  // namespace ui
