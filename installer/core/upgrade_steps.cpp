// The dialog's steps that work on the registry, the deletion list and the toolbar layout; each
// reads the dialog's state and hands over to its own module.
#include "command_file.h"
#include "deletion_list.h"
#include "module_folder.h"
#include "moravel_dlg.h"
#include "registry_entries.h"
#include "toolbar_layout.h"

bool CMoravelDlg::ReadRememberedFolder(std::string& folder) { return ::ReadRememberedFolder(installKeyPath, folder); }

bool CMoravelDlg::ApplyRegistryEntries() {
    return ::ApplyRegistryEntries(CommandFilePath(ModuleFolder()), targetFolder);
}

bool CMoravelDlg::SaveInstallFolder() { return ::SaveInstallFolder(installKeyPath, targetFolder); }

bool CMoravelDlg::ApplyDeletionList() { return ::ApplyDeletionList(CommandFilePath(ModuleFolder()), targetFolder); }

bool CMoravelDlg::UpdateToolbarLayout() { return ::UpdateToolbarLayout(targetFolder); }
