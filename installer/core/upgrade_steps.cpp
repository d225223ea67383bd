// The dialog's steps that work on the registry, the deletion list and the toolbar layout; each
// reads the dialog's state, hands over to its own module and records what failed.
#include "command_file.h"
#include "deletion_list.h"
#include "module_folder.h"
#include "moravel_dlg.h"
#include "registry_entries.h"
#include "toolbar_layout.h"
#include "ui/common_dialogs.h"

namespace {

// The registry steps show one message per value they cannot write; each such message is one
// failure of the run.
int registryMessages = 0;

void CountRegistryMessage(std::string_view utf8Text, ui::MessageIcon icon) {
    ++registryMessages;
    ui::ShowMessage(utf8Text, icon);
}

}  // namespace

bool CMoravelDlg::ReadRememberedFolder(std::string& folder) { return ::ReadRememberedFolder(installKeyPath, folder); }

bool CMoravelDlg::ApplyRegistryEntries() {
    registryMessages = 0;
    const bool opened = ::ApplyRegistryEntries(CommandFilePath(ModuleFolder()), targetFolder, CountRegistryMessage);
    otherFailures += registryMessages + (opened ? 0 : 1);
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
