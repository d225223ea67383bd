#pragma once
// Tesslin's application object: takes the input path from the command line, loads the settings,
// shows the main dialog once and ends with it. Its members are the run's input path and the five
// settings (tesslin::SplitSettings) that the engine splits with.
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
