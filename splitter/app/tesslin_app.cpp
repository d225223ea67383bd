#include "tesslin_app.h"

#include <memory>

#include "input_path.h"
#include "split_dialogs.h"
#include "tesslin_dlg.h"

namespace {

CTesslinApp theApp;

}  // namespace

CTesslinApp& TheApp() { return theApp; }

bool CTesslinApp::InitInstance() {
    ui::InitCommonControls();
    ui::CWinApp::InitInstance();
    inputPath = InputPathFromCommandLine(CommandLine());
    settingsPath_ = tesslin::SettingsFilePath();

    auto dialog = std::make_unique<CTesslinDlg>();
    mainWindow = dialog.get();
    if (!LoadSettings()) tesslin::ApplyDefaultSettings(*this);
    dialog->textBefore = textBefore;
    dialog->textAfter = textAfter;
    dialog->returnCode = returnCode;
    dialog->endCode = endCode;
    dialog->programAddress = programAddress;
    dialog->DoModal();

    mainWindow = nullptr;
    return false;  // no message loop of our own: the program ends with the dialog
}

bool CTesslinApp::SplitPrograms() {
    SplitDialogs dialogs;
    return tesslin::SplitPrograms(*this, dialogs);
}

std::string CTesslinApp::OutputPath(const std::string& namePart) const {
    return tesslin::OutputPath(inputPath, namePart);
}

bool CTesslinApp::LineEndsProgram(const char* line) const { return tesslin::LineEndsProgram(*this, line); }

bool CTesslinApp::LoadSettings() { return tesslin::LoadSettings(*this, settingsPath_); }

bool CTesslinApp::SaveSettings() { return tesslin::SaveSettings(*this, settingsPath_); }
