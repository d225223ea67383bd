#include "moravel_app.h"

#include "check_command.h"
#include "moravel_dlg.h"
#include "moravel_texts.h"
#include "preview_command.h"
#include "registry_entries.h"
#include "run_lock.h"
#include "silent_command.h"
#include "ui/common_dialogs.h"
#include "undo_command.h"

CMoravelApp theApp;

bool CMoravelApp::InitInstance() {
    ui::CWinApp::InitInstance();
    moravel::UseMoravelRegistryStore();
    if (moravel::IsCheckCommand(CommandLine())) {  // the package check prints instead of a dialog
        exitCode = moravel::RunCheckCommand();
        return false;
    }
    if (RunPreviewCommand(CommandLine(), exitCode)) {
        return false;  // printed instead of shown
    }
    if (RunSilentCommand(CommandLine(), exitCode)) {
        return false;  // no window at all
    }
    if (RunUndoCommand(CommandLine(), exitCode)) {
        return false;
    }
    // Before the dialog opens the package: its recovery and empty-folder block act only under the lock.
    if (!TakeRunLock()) {
        ui::ShowMessage(moravel::kTextAnotherRun, ui::MessageIcon::Error);
        exitCode = ui::kExitBusy;
        return false;
    }
    CMoravelDlg dialog;
    dialog.journalPath = JournalFileSwitch(CommandLine());
    mainWindow = &dialog;
    // A dialog that cannot be shown at all has changed nothing.
    exitCode = dialog.DoModal() == -1 ? ui::kExitRefused : dialog.exitCode;
    mainWindow = nullptr;
    return false;  // no message loop of our own: the program ends with the dialog
}

bool CMoravelApp::PreTranslateKeyDown(int virtualKey) {
    if (auto* dialog = dynamic_cast<CMoravelDlg*>(mainWindow)) {
        if (dialog->FilterKey(virtualKey)) {
            return true;
        }
    }
    return ui::CWinApp::PreTranslateKeyDown(virtualKey);
}
