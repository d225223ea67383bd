#pragma once
// The window of one running CDialog: the WindowBackend services over its HWND, and the state the
// dialog procedure and the modal loop share.
#include <string>

#include "common/window_backend.h"
#include "win32/windows_api.h"

namespace ui::win32 {

class DialogWindow final : public WindowBackend {
public:
    explicit DialogWindow(CDialog& dialog) : dialog_(dialog) {}

    CDialog& Dialog() const { return dialog_; }
    HWND Handle() const { return hwnd_; }
    void SetHandle(HWND hwnd) { hwnd_ = hwnd; }
    bool Ended() const { return ended_; }
    int Code() const { return code_; }
    HICON Icon() const { return icon_; }
    bool WaitCursorOn() const { return waitCount_ > 0; }

    // Runs CDialog::OnPaint for one WM_PAINT; true when the dialog painted itself.
    bool Paint();

    void End(int code) override;
    void Enable(int controlId, bool enable) override;
    bool IsEnabled(int controlId) const override;
    void SetText(int controlId, const std::string& utf8Text) override;
    std::string GetText(int controlId) const override;
    void AddListString(int controlId, const std::string& utf8Text) override;
    int FocusedControlId() const override;
    void SetWaitCursor(bool on) override;
    void SetIcon(int iconId) override;
    void AppendSystemMenuItem(unsigned command, const std::string& utf8Text) override;
    bool IsMinimized() const override;
    void DrawIconCentered(int iconId) override;

private:
    CDialog& dialog_;
    HWND hwnd_ = nullptr;
    bool ended_ = false;
    int code_ = IDCANCEL;
    HICON icon_ = nullptr;  // shared icon from LoadIconW: never destroyed
    int iconId_ = 0;
    int waitCount_ = 0;
    HCURSOR cursorBeforeWait_ = nullptr;  // restored when the last wait ends
    bool inPaint_ = false;
    bool painted_ = false;
};

}  // namespace ui::win32
