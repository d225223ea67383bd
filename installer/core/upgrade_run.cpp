// The Start button: the checks, the main copy and the steps of the upgrade run in their order.
#include "copy_commands.h"
#include "deletion_list.h"
#include "module_folder.h"
#include "moravel_dlg.h"
#include "moravel_texts.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "ui/common_dialogs.h"

void CMoravelDlg::OnOK() {
    if (targetFolder.empty()) {
        ui::ShowMessage(kTextNoFolderChosen);
        return;
    }
    const std::string folderText = platform::WithTrailingSeparator(targetFolder);
    if (!checkFile.empty() && !platform::PathExists(folderText + checkFile)) {
        ui::ShowMessage(kTextNoPreviousVersion);
        return;
    }
    if (RunUpgrade(folderText)) {
        ShowEndMessage();
        exitCode = RunFailed() ? ui::kExitFailed : ui::kExitDone;
    } else {
        ui::ShowMessage(kTextCopyNotStarted);
        exitCode = ui::kExitFailed;
    }
    ui::CDialog::OnOK();
}

bool CMoravelDlg::RunUpgrade(const std::string& folderText) {
    platform::Process copy;
    if (!copy.StartSystemCopy(MainCopy(ModuleFolder(), folderText))) {
        return false;
    }
    BeginWaitCursor();
    copyFailed = !CopySucceeded(copy.Wait());
    // Each step reports its own failures and none of them stops the run.
    InstallNoUpdateFiles();
    if (toolbarUpdate) {
        UpdateToolbarLayout();
    }
    ApplyRegistryEntries();
    ApplyDeletionList();
    if (!installKeyPath.empty()) {
        SaveInstallFolder();
    }
    EndWaitCursor();
    return true;
}

bool CMoravelDlg::RunFailed() const {
    return copyFailed || toolbarFailed || !undeletedFiles.empty() || otherFailures > 0;
}

void CMoravelDlg::ShowEndMessage() {
    // A failed step is never reported as a finished upgrade, whatever the command file asks: its
    // error takes the place of the end message. (Registry values show their own messages.)
    if (copyFailed) {
        ui::ShowMessage(kTextCopyFailed, ui::MessageIcon::Error);
    }
    if (toolbarFailed) {
        ui::ShowMessage(kTextToolbarFailed, ui::MessageIcon::Error);
    }
    if (!undeletedFiles.empty()) {
        ui::ShowMessage(UndeletedFilesMessage(undeletedFiles), ui::MessageIcon::Error);
    }
    if (!RunFailed() && !endMessageOff) {
        ui::ShowMessage(kTextFinished);
    }
}
