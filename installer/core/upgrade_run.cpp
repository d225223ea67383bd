// The Start button: the checks, the main copy and the steps of the upgrade run in their order.
#include "copy_commands.h"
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
    } else {
        ui::ShowMessage(kTextCopyNotStarted);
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

void CMoravelDlg::ShowEndMessage() {
    // A failed copy is never reported as a finished upgrade, whatever the command file asks.
    if (copyFailed) {
        ui::ShowMessage(kTextCopyFailed, ui::MessageIcon::Error);
    } else if (!endMessageOff) {
        ui::ShowMessage(kTextFinished);
    }
}
