#pragma once
// Modal dialogs made from a dialog template of the program's resource script.
// Texts handed to and taken from controls are UTF-8; DataExchange converts the programs'
// 8-bit (active code page) members on the way.
#include <memory>
#include <string>

namespace ui {

class CDialog;
class DialogAccess;
class WindowBackend;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Binds string members to controls, in the direction the caller asks for.
class DataExchange {
public:
    DataExchange(CDialog& dialog, bool saveAndValidate) : dialog_(dialog), saving_(saveAndValidate) {}
    bool Saving() const { return saving_; }
    // Control text <-> member held in the active 8-bit code page.
    void Text(int controlId, std::string& ansiMember);

private:
    CDialog& dialog_;
    bool saving_;
};

class CDialog {
public:
    explicit CDialog(int templateId);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally until it ends; returns its code (IDOK, IDCANCEL).
    int DoModal();
    int TemplateId() const { return templateId_; }

    // --- hooks -------------------------------------------------------------
    // Initialisation; the base fills the controls from the bound members. True: the focus goes
    // to the first tab stop.
    virtual bool OnInitDialog();
    // OK (button 1, Enter on the default button); the base takes the controls' texts into the
    // bound members and ends with IDOK.
    virtual void OnOK();
    // Cancel (button 2, Escape); the base ends with IDCANCEL.
    virtual void OnCancel();
    // A click on a button other than 1 and 2 (Enter on it when it is the default one).
    virtual void OnClicked(int controlId) { (void)controlId; }
    // System command (for example 16, an About entry); true when handled.
    virtual bool OnSysCommand(unsigned command) { (void)command; return false; }
    // Painting; true when the dialog painted itself (the default painting is then skipped).
    virtual bool OnPaint() { return false; }
    virtual void DoDataExchange(DataExchange& dx) { (void)dx; }

    // --- services ----------------------------------------------------------
    bool UpdateData(bool saveAndValidate);
    void EndDialog(int code);
    void EnableControl(int controlId, bool enable);
    bool IsControlEnabled(int controlId) const;
    void SetControlText(int controlId, const std::string& utf8Text);
    std::string GetControlText(int controlId) const;
    void AddListString(int controlId, const std::string& utf8Text);  // LB_ADDSTRING
    int FocusedControlId() const;  // 0 when no control of this dialog has the focus
    void BeginWaitCursor();
    void EndWaitCursor();
    // The text of the wait cursor where it has one (WindowBackend::SetWaitText).
    void SetWaitText(const std::string& utf8Text);

    // Sets icon resource `iconId` as the window's big and small icon.
    void SetAppIcon(int iconId);
    // Appends a separator and an entry `command` with `utf8Text` to the system menu.
    void AppendSystemMenuItem(unsigned command, const std::string& utf8Text);
    bool IsMinimized() const;
    // Paints the icon centred in the client area (the painting of a minimised main dialog).
    void DrawIconCentered(int iconId);

private:
    friend class DialogAccess;  // the backends
    // WM_COMMAND from a button: OK and Cancel have hooks of their own, any other is a click.
    void OnCommand(int controlId);

    int templateId_;
    WindowBackend* window_ = nullptr;
};

// Loads string resource `id` of the program (UTF-8); empty when absent.
std::string LoadResourceString(int id);

}  // namespace ui
