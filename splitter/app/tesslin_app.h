#pragma once
// Tesslin's application object: takes the input path from the command line, loads the settings,
// shows the main dialog once and ends with it. Its members are the run's input path and the five
// settings (tesslin::SplitSettings) that the engine splits with.
//
// Exit code (platform::ExitCode): 0 the split finished and listed its files; 1 Cancel in the main dialog
// or the file-open dialog closed; 3 the main dialog could not be shown; 4 an output file or the
// settings file could not be written, or the outputs do not merge back into the input.
// The command line chooses the mode (tesslin_command_line.h): "/merge" and "/batch" show no main
// dialog (merge_command.h, batch_command.h); help, the version and a usage error (2) none at all.
#include <string>

#include "tesslin/engine.h"
#include "ui/app.h"

class CTesslinApp : public ui::CWinApp, public tesslin::SplitSettings {
public:
    CTesslinApp() { restartManagerSupport = true; }
    bool InitInstance() override;

    bool SplitPrograms();
    std::string OutputPath(const std::string& namePart) const;
    bool LineEndsProgram(const char* line) const;
    bool LoadSettings();
    bool SaveSettings();

private:
    // Fixed at start: a file-open dialog that changes the current folder cannot move the save.
    std::string settingsPath_;
};

CTesslinApp& TheApp();
