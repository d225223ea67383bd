/*
 * Runs the installer's window up to the start of the upgrade. Opening it reads the command file,
 * refuses a package that cannot run here, and looks for a remembered target folder.
 * folderRemembered then steers the input: when set, the browse button is disabled and Escape opens
 * the picker instead.
 */
#include "moravel_dlg.h"

#include "moravel_texts.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "resource.h"
#include "ui/app.h"
#include "ui/common_dialogs.h"

CMoravelDlg::CMoravelDlg() : ui::CDialog(IDD_MORAVEL_DIALOG) {}

void CMoravelDlg::DoDataExchange(ui::DataExchange& dx) { dx.Text(IDC_NOTICE, noticeText); }

bool CMoravelDlg::OnInitDialog() {
    ui::CDialog::OnInitDialog();
    toolbarUpdate = false;
    SetAppIcon(IDR_MAINFRAME);

    // Comes first because the checks below use the package flags and installKeyPath.
    if (!ReadCommandFile()) {
        ui::ShowMessage(kTextNoCommandFile);
        // exitCode starts as cancelled, so a refusal must set it before the dialog ends.
        exitCode = ui::kExitRefused;
        EndDialog(ui::IDOK);
        return true;
    }

    isWow64 = platform::IsOperatingSystem64Bit();
    if (isWow64) {
        // A package marked neither ":X64" nor ":WIN32" only gets a notice on a 64-bit system; the
        // dialog stays open.
        if (!x64Package && !win32Package) {
            noticeText = platform::Utf8ToAnsi(kTextPackageIs32Bit);
            UpdateData(false);
        }
    } else if (x64Package) {
        ui::ShowMessage(kTextOperatingSystemIs32Bit);
        exitCode = ui::kExitRefused;
        EndDialog(ui::IDOK);
        return true;
    }

    folderRemembered = false;
    if (!installKeyPath.empty()) {
        folderRemembered = ReadRememberedFolder(targetFolder);
    }
    // Needs folderRemembered and targetFolder settled, as it sets the button and the folder text
    // from them.
    RefreshFolderDisplay();
    return true;
}

void CMoravelDlg::RefreshFolderDisplay() {
    EnableControl(IDC_SELECT_FOLDER, !folderRemembered);
    SetControlText(IDC_TARGET_FOLDER, targetFolder.empty() ? std::string(kTextNoFolderChosen)
                                                           : platform::AnsiToUtf8(targetFolder));
}

void CMoravelDlg::SelectTargetFolder() {
    // The picker works on a copy, so targetFolder changes only when it returns true.
    std::string chosen = targetFolder;  // the picker opens on the current choice
    if (ui::PickFolder(kTextPickerTitle, chosen)) {
        targetFolder = chosen;
    }
    RefreshFolderDisplay();
}

void CMoravelDlg::OnClicked(int controlId) {
    if (controlId == IDC_SELECT_FOLDER) {
        SelectTargetFolder();
    }
}

bool CMoravelDlg::FilterKey(int virtualKey) {
    if (virtualKey == ui::kKeyReturn) {
        // Enter only ever presses Start or Cancel, never the browse button.
        const int focused = FocusedControlId();
        // With the focus on another control, true consumes the key before the dialog sees it.
        return focused != ui::IDOK && focused != ui::IDCANCEL;
    }
    if (virtualKey == ui::kKeyEscape && folderRemembered) {
        SelectTargetFolder();  // the browse button is disabled: Escape is the way to the picker
        return true;
    }
    return false;
}

bool CMoravelDlg::OnPaint() {
    if (!IsMinimized()) {
        return false;
    }
    DrawIconCentered(IDR_MAINFRAME);
    return true;
}
