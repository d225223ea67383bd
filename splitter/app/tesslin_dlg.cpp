#include "tesslin_dlg.h"

#include "about_dlg.h"
#include "tesslin_app.h"
#include "ui/dialog_template.h"

namespace {

constexpr unsigned kAboutCommand = 0x10;

bool HasSystemMenu(int templateId) {
    const auto& dialogs = ui::ProgramResources().dialogs;
    const auto found = dialogs.find(templateId);
    return found != dialogs.end() && found->second.hasSystemMenu;
}

}  // namespace

CTesslinDlg::CTesslinDlg() : CDialog(IDD_TESSLIN_DIALOG) {}

void CTesslinDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Text(IDC_TEXT_BEFORE, textBefore);
    dx.Text(IDC_TEXT_AFTER, textAfter);
    dx.Text(IDC_END_CODE, endCode);
    dx.Text(IDC_PROGRAM_ADDRESS, programAddress);
    dx.Text(IDC_RETURN_CODE, returnCode);
}

bool CTesslinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (HasSystemMenu(TemplateId())) {
        const std::string about = ui::LoadResourceString(IDS_ABOUTBOX);
        if (!about.empty()) AppendSystemMenuItem(kAboutCommand, about);
    }
    SetAppIcon(icon);
    return true;  // the focus goes to the first tab stop
}

// Execute: the settings as edited go into the application, which splits with them and keeps them.
// Whatever the split and the save report, the dialog ends.
void CTesslinDlg::OnOK() {
    UpdateData(true);
    CTesslinApp& app = TheApp();
    app.textBefore = textBefore;
    app.textAfter = textAfter;
    app.returnCode = returnCode;
    app.endCode = endCode;
    app.programAddress = programAddress;
    (void)app.SplitPrograms();
    (void)app.SaveSettings();
    EndDialog(ui::IDOK);
}

bool CTesslinDlg::OnSysCommand(unsigned command) {
    if ((command & 0xFFF0) != kAboutCommand) return false;
    CAboutDlg about;
    about.DoModal();
    return true;
}

bool CTesslinDlg::OnPaint() {
    if (!IsMinimized()) return false;
    DrawIconCentered(icon);
    return true;
}
