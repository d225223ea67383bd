// The dialog's steps that work on the registry, the deletion list and the toolbar layout; each
// reads the dialog's state, hands over to its own module and records what failed.
#include "command_file.h"
#include "deletion_list.h"
#include "module_folder.h"
#include "moravel_dlg.h"
#include "registry_entries.h"
#include "toolbar_layout.h"
#include "ui/common_dialogs.h"

bool CMoravelDlg::ReadRememberedFolder(std::string& folder) { return ::ReadRememberedFolder(installKeyPath, folder); }

bool CMoravelDlg::ApplyRegistryEntries() {
    // The registry steps show one message per value they cannot write; each is one failure of the run.
    const auto countFailure = [this](std::string_view utf8Text, ui::MessageIcon icon) {
        ++otherFailures;
        ui::ShowMessage(utf8Text, icon);
    };
    const bool opened = ::ApplyRegistryEntries(CommandFilePath(ModuleFolder()), targetFolder, countFailure);
    if (!opened) {
        ++otherFailures;
    }
    return opened;
}

bool CMoravelDlg::SaveInstallFolder() {
    const bool saved = ::SaveInstallFolder(installKeyPath, targetFolder);
    if (!saved) {
        ++otherFailures;
    }
    return saved;
}

bool CMoravelDlg::ApplyDeletionList() {
    const bool opened = ::ApplyDeletionList(CommandFilePath(ModuleFolder()), targetFolder, undeletedFiles);
    if (!opened) {
        ++otherFailures;  // the command file went away during the run: its deletions did not happen
    }
    return opened;
}

bool CMoravelDlg::UpdateToolbarLayout() {
    const LayoutUpdate result = UpdateLayoutFile(targetFolder);
    if (result == LayoutUpdate::Failed) {
        toolbarFailed = true;
    }
    return result == LayoutUpdate::Unchanged || result == LayoutUpdate::Rewritten;
}
