#include "moravel_app.h"

#include "check_command.h"
#include "moravel_command_line.h"
#include "moravel_dlg.h"
#include "moravel/moravel_texts.h"
#include "preview_command.h"
#include "moravel/registry_entries.h"
#include "run_lock.h"
#include "seal_command.h"
#include "silent_command.h"
#include "platform/exit_code.h"
#include "ui/common_dialogs.h"
#include "ui/command_line_answer.h"
#include "undo_command.h"
#include "verify_command.h"

CMoravelApp theApp;

bool CMoravelApp::InitInstance() {
    ui::CWinApp::InitInstance();
    moravel::UseMoravelRegistryStore();
    // Read before anything acts: help, the version and a bad line end here, with no dialog.
    const platform::CommandLineChoice command = moravel::ReadMoravelCommandLine(CommandLine());
    if (const std::optional<int> answered = ui::AnswerCommandLine(command, moravel::MoravelModes())) {
        exitCode = *answered;
        return false;
    }
    // The modes beside the dialog print instead of showing a window.
    if (command.mode == "check") {
        exitCode = moravel::RunCheckCommand();
        return false;
    }
    if (command.mode == "preview") {
        exitCode = RunPreviewCommand(command);
        return false;
    }
    if (command.mode == "seal") {
        exitCode = moravel::RunSealCommand();
        return false;
    }
    if (command.mode == "silent") {
        exitCode = RunSilentCommand(command);
        return false;
    }
    if (command.mode == "undo") {
        exitCode = RunUndoCommand(command);
        return false;
    }
    if (command.mode == "verify") {
        exitCode = RunVerifyCommand(command);
        return false;
    }
    // Before the dialog opens the package: its recovery and empty-folder block act only under the lock.
    if (!TakeRunLock()) {
        ui::ShowMessage(moravel::kTextAnotherRun, ui::MessageIcon::Error);
        exitCode = platform::kExitBusy;
        return false;
    }
    CMoravelDlg dialog;
    dialog.journalPath = command.Value("log").value_or("");
    mainWindow = &dialog;
    // A dialog that cannot be shown at all has changed nothing.
    exitCode = dialog.DoModal() == -1 ? platform::kExitRefused : dialog.exitCode;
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
