/*
 * Drives the installer window from opening the package to handing the chosen folder to the
 * upgrade. Initialisation fills the command file, the emptied-folder record and the target folder,
 * and Start passes all three on. During the run the core calls back through the busy, progress and
 * message methods. Progress pumps window messages, so handlers can be entered while a run is still
 * on the stack; the running flag makes Start, Cancel and browse clicks do nothing then.
 */
#include "moravel_dlg.h"

#include "moravel/journal_results.h"
#include "moravel/module_folder.h"
#include "moravel/moravel_texts.h"
#include "platform/encoding.h"
#include "platform/exit_code.h"
#include "platform/file_system.h"
#include "moravel/registry_entries.h"
#include "resource.h"
#include "ui/app.h"
#include "ui/common_dialogs.h"
#include "moravel/upgrade_run.h"

CMoravelDlg::CMoravelDlg() : ui::CDialog(IDD_MORAVEL_DIALOG) {}

void CMoravelDlg::DoDataExchange(ui::DataExchange& dx) { dx.Text(IDC_NOTICE, noticeText); }

void CMoravelDlg::ShowMessage(std::string_view utf8Text, moravel::MessageKind kind) {
    ui::ShowMessage(utf8Text, kind == moravel::MessageKind::Error ? ui::MessageIcon::Error : ui::MessageIcon::None);
}

// The user decides how long to keep trying, so this never answers GiveUp, as the silent run does
// once its wait is over.
moravel::FilesInUseAnswer CMoravelDlg::AskAboutFilesInUse(std::string_view utf8Text) {
    return ui::AskRetryOrCancel(utf8Text) ? moravel::FilesInUseAnswer::Retry : moravel::FilesInUseAnswer::Cancel;
}

void CMoravelDlg::BeginBusy() {
    running_ = true;
    EnableRunControls(false);
    BeginWaitCursor();
}

void CMoravelDlg::ShowProgress(std::string_view utf8Status) {
    if (utf8Status != statusText_) {
        statusText_ = utf8Status;
        SetControlText(IDC_STATUS, statusText_);
        SetWaitText(statusText_);
    }
    // Pumped even when the text is unchanged, so the window keeps answering during long steps with
    // one status.
    ui::ProcessPendingMessages();
}

void CMoravelDlg::EndBusy() {
    statusText_.clear();
    SetControlText(IDC_STATUS, statusText_);
    SetWaitText(statusText_);
    EndWaitCursor();
    EnableRunControls(true);
    // Cleared last: until the controls are back, a Start or Cancel is still ignored.
    running_ = false;
}

void CMoravelDlg::EnableRunControls(bool enable) {
    EnableControl(ui::IDOK, enable);
    EnableControl(ui::IDCANCEL, enable);
    // A remembered folder keeps the browse button disabled after the run too, not just during it.
    EnableControl(IDC_SELECT_FOLDER, enable && !folderRemembered);
}

bool CMoravelDlg::OnInitDialog() {
    ui::CDialog::OnInitDialog();
    SetAppIcon(IDR_MAINFRAME);

    packageFolder_ = moravel::ModuleFolder();
    moravel::Recovery recovery;
    const moravel::PackageOpening opening = moravel::OpenPackage(
        packageFolder_, platform::IsOperatingSystem64Bit(), commandFile_, emptied_, *this, &recovery);
    // Written before the switch, so a recovery is recorded even when the package is then refused.
    moravel::JournalRecovery(packageFolder_, recovery);
    switch (opening) {
    case moravel::PackageOpening::NoCommandFile:
    case moravel::PackageOpening::OperatingSystemIs32Bit:
        // Replaces the default cancelled code, since the user cancelled nothing. The early return
        // skips the folder lookup.
        exitCode = platform::kExitRefused;
        EndDialog(ui::IDOK);
        return true;
    case moravel::PackageOpening::ReadyWith32BitNotice:
        noticeText = platform::Utf8ToAnsi(moravel::kTextPackageIs32Bit);
        UpdateData(false);
        break;
    case moravel::PackageOpening::Ready:
        break;
    }

    folderRemembered = false;
    if (!commandFile_.installKeyPath.empty()) {
        folderRemembered = moravel::ReadRememberedFolder(commandFile_.installKeyPath, targetFolder);
    }
    RefreshFolderDisplay();
    return true;
}

void CMoravelDlg::OnOK() {
    if (running_) return;
    // Made once and kept: when StartUpgrade returns false the dialog stays open, and the next
    // Start goes on with the same journal.
    if (!journal_) journal_.emplace(journalPath);
    if (moravel::StartUpgrade(packageFolder_, commandFile_, targetFolder, emptied_, *this, exitCode, &*journal_)) {
        ui::CDialog::OnOK();
    }
}

void CMoravelDlg::OnCancel() {
    if (!running_) ui::CDialog::OnCancel();  // a close request from outside while the run works
}

void CMoravelDlg::RefreshFolderDisplay() {
    EnableControl(IDC_SELECT_FOLDER, !folderRemembered);
    // The folder is held in the active code page, but the control takes UTF-8.
    SetControlText(IDC_TARGET_FOLDER, targetFolder.empty() ? std::string(moravel::kTextNoFolderChosen)
                                                           : platform::AnsiToUtf8(targetFolder));
}

void CMoravelDlg::SelectTargetFolder() {
    // Working on a copy leaves the target as it was when the picker is cancelled.
    std::string chosen = targetFolder;  // the picker opens on the current choice
    if (ui::PickFolder(moravel::kTextPickerTitle, chosen)) {
        targetFolder = chosen;
    }
    RefreshFolderDisplay();
}

void CMoravelDlg::OnClicked(int controlId) {
    if (controlId == IDC_SELECT_FOLDER && !running_) {
        SelectTargetFolder();
    }
}

bool CMoravelDlg::FilterKey(int virtualKey) {
    if (virtualKey == ui::kKeyReturn) {
        // Enter only ever presses Start or Cancel, never the browse button.
        const int focused = FocusedControlId();
        // True swallows the key: with the focus on the browse button Enter does nothing, with it
        // on Start the dialog gets the key.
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
