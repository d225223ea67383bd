#include "tesslin_app.h"

#include <memory>
#include <optional>

#include "batch_command.h"
#include "input_path.h"
#include "list_command.h"
#include "merge_command.h"
#include "split_dialogs.h"
#include "tesslin_command_line.h"
#include "tesslin_dlg.h"
#include "platform/exit_code.h"
#include "ui/command_line_answer.h"

namespace {

CTesslinApp theApp;

}  // namespace

CTesslinApp& TheApp() { return theApp; }

bool CTesslinApp::InitInstance() {
    ui::InitCommonControls();
    ui::CWinApp::InitInstance();
    // Read before anything acts: help, the version and a bad line end here, with no dialog.
    const platform::CommandLineChoice command = ReadTesslinCommandLine(CommandLine());
    if (const std::optional<int> answered = ui::AnswerCommandLine(command, TesslinModes())) {
        exitCode = *answered;
        return false;
    }
    inputPath = InputPathFromCommandLine(CommandLine());
    settingsPath_ = tesslin::SettingsFilePath();
    if (command.mode == "merge") {  // no dialog: merge the named files and end
        if (!LoadSettings()) tesslin::ApplyDefaultSettings(*this);
        exitCode = RunMergeCommand(CommandLine(), *this);
        return false;
    }
    if (command.mode == "batch") {
        exitCode = RunBatchCommand(command.words, settingsPath_);
        return false;
    }
    if (command.mode == "list") {
        exitCode = RunListCommand(command.words, settingsPath_);
        return false;
    }

    auto dialog = std::make_unique<CTesslinDlg>();
    mainWindow = dialog.get();
    if (!LoadSettings()) tesslin::ApplyDefaultSettings(*this);
    dialog->textBefore = textBefore;
    dialog->textAfter = textAfter;
    dialog->returnCode = returnCode;
    dialog->endCode = endCode;
    dialog->programAddress = programAddress;
    const int ended = dialog->DoModal();
    // Execute has set the exit code of its run; otherwise nothing ran.
    if (ended == -1) {
        exitCode = platform::kExitRefused;  // the dialog could not be shown (no usable terminal, ...)
    } else if (ended != ui::IDOK) {
        exitCode = platform::kExitCancelled;
    }

    mainWindow = nullptr;
    return false;  // no message loop of our own: the program ends with the dialog
}

bool CTesslinApp::SplitPrograms() {
    SplitDialogs dialogs;
    const bool finished = tesslin::SplitPrograms(*this, dialogs);
    // Not finished and nothing failed: the user closed the file-open dialog.
    exitCode = finished ? platform::kExitDone : dialogs.Failed() ? platform::kExitFailed : platform::kExitCancelled;
    return finished;
}

std::string CTesslinApp::OutputPath(const std::string& namePart) const {
    return tesslin::OutputPath(inputPath, namePart);
}

bool CTesslinApp::LineEndsProgram(const char* line) const { return tesslin::LineEndsProgram(*this, line); }

bool CTesslinApp::LoadSettings() { return tesslin::LoadSettings(*this, settingsPath_); }

bool CTesslinApp::SaveSettings() {
    // A failed save is not shown to the user, but the run did not end as it should.
    const bool saved = tesslin::SaveSettings(*this, settingsPath_);
    if (!saved) exitCode = platform::kExitFailed;
    return saved;
}
