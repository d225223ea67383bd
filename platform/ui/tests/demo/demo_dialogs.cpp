/*
 * Runs the demo's main dialog and the two dialogs it opens. Initialisation prepares the system
 * menu, the icon and the status line; after that, clicks and system commands arrive in their
 * handlers, which answer through the status line, a message box or a nested modal dialog. The
 * string members meet the edit controls in DoDataExchange. A picked folder is written to the
 * member and to its control together, so a later exchange finds both sides equal.
 */
#include "demo_dialogs.h"

#include "demo_ids.h"
#include "platform/encoding.h"
#include "ui/common_dialogs.h"

namespace {

// The low four bits must stay clear, because OnSysCommand masks them off before it compares: 0x10
// to 0x1F all count as this command.
constexpr unsigned kAboutCommand = 16;

}  // namespace

CDemoDlg::CDemoDlg() : CDialog(IDD_DEMO) {}

bool CDemoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string about = ui::LoadResourceString(IDS_ABOUT);
    // Without the string resource the text is empty, and the menu then gets no blank item.
    if (!about.empty()) AppendSystemMenuItem(kAboutCommand, about);
    SetAppIcon(IDR_MAINFRAME);
    SetControlText(IDC_STATUS, "準備完了");
    return true;
}

void CDemoDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Text(IDC_NAME, name);
    dx.Text(IDC_MEMO, memo);
    dx.Text(IDC_FOLDER, folder);
}

void CDemoDlg::OnClicked(int controlId) {
    switch (controlId) {
        case IDC_PICK_FOLDER:
            if (ui::PickFolder("フォルダを選択してください", folder)) {
                SetControlText(IDC_FOLDER, platform::AnsiToUtf8(folder));
                SetControlText(IDC_STATUS, "フォルダを選択しました");
            } else {
                SetControlText(IDC_STATUS, "キャンセルされました");
            }
            break;
        case IDC_OPEN_FILE: {
            std::string path;
            if (ui::PickFileToOpen(path)) ui::ShowMessage("ファイル: " + platform::AnsiToUtf8(path));
            break;
        }
        case IDC_SAY_HELLO:
            // Greets with what the control holds now; the member may still hold the text of the
            // last exchange.
            ui::ShowMessage("こんにちは、" + GetControlText(IDC_NAME) + "さん");
            break;
        case IDC_SHOW_ERROR:
            ui::ShowMessage("エラー： 何かが起きました", ui::MessageIcon::Error);
            break;
        case IDC_SHOW_LIST: {
            CDemoListDlg list;
            list.DoModal();
            break;
        }
        case IDC_TOGGLE:
            EnableControl(IDC_TOGGLED, !IsControlEnabled(IDC_TOGGLED));
            break;
        case IDC_TOGGLED:
            SetControlText(IDC_STATUS, "対象が押されました");
            break;
        default:
            break;
    }
}

bool CDemoDlg::OnSysCommand(unsigned command) {
    if ((command & 0xFFF0) != kAboutCommand) return false;
    CDemoAboutDlg about;
    about.DoModal();
    return true;
}

bool CDemoDlg::OnPaint() {
    // Unless the window is minimised, nothing is drawn here and the message is reported as not
    // handled.
    if (!IsMinimized()) return false;
    DrawIconCentered(IDR_MAINFRAME);
    return true;
}

CDemoListDlg::CDemoListDlg() : CDialog(IDD_DEMO_LIST) {}

bool CDemoListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const char* item : {"banana.txt", "Apple.txt", "日本語.txt", "cherry.txt", "apricot.txt"}) {
        AddListString(IDC_FILE_LIST, item);
    }
    return true;
}

CDemoAboutDlg::CDemoAboutDlg() : CDialog(IDD_DEMO_ABOUT) {}
