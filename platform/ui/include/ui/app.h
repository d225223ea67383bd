#pragma once
// The application object: one global instance of a class derived from CWinApp. The framework's
// entry point (main on Linux, WinMain on Windows) records the command line and runs InitInstance,
// which shows the main dialog modally and returns false; the program then ends.
#include <string>
#include <utility>

#include "platform/exit_code.h"

namespace ui {

class CDialog;

// Virtual-key codes the programs look at.
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyTab = 9;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The class library's own start-up: registers with the platform's restart manager when
    // `restartManagerSupport` is set. Derived applications call it first.
    virtual bool InitInstance();

    // Sees every key-down meant for a dialog before the dialog does; true swallows the key.
    virtual bool PreTranslateKeyDown(int virtualKey) { (void)virtualKey; return false; }

    // The command line after the program's own name: on Windows as Windows hands it over
    // (the program name, possibly in quotes, and the blanks after it cut); on Linux the arguments
    // joined with single blanks. In the active 8-bit code page.
    const std::string& CommandLine() const { return commandLine_; }

    // The executable's name without folder and extension, in UTF-8: the caption of
    // message boxes.
    std::string ExecutableTitle() const;

    CDialog* mainWindow = nullptr;
    // What RunApplication returns; the program sets it as its run ends (ExitCode).
    int exitCode = platform::kExitDone;  // platform/exit_code.h, shared with the program cores
    // Set by a constructor that wants the program restarted by the platform's restart manager
    // (restart only: no autosave, no recovery).
    bool restartManagerSupport = false;

    static CWinApp* Current();

    // Used by the entry point only.
    void SetCommandLine(std::string commandLine) { commandLine_ = std::move(commandLine); }

private:
    std::string commandLine_;
    CWinApp* previous_;  // the application registered before this one (tests nest their own)
};

// Initialises the common controls (Windows: InitCommonControlsEx with ICC_WIN95_CLASSES); nothing
// to do on platforms without them.
void InitCommonControls();

// Registers the running program with the platform's restart manager, restart only (Windows:
// RegisterApplicationRestart); nothing to do on platforms without one. Used by CWinApp::InitInstance.
void RegisterForRestart();

// Lets the program's windows answer while the program works on outside their message loop (a
// long copy): repaints, moves and the like are handled; key presses are dropped, since whatever
// the program works on is no time for its dialog keys. Returns at once; nothing to do for the
// script backend.
void ProcessPendingMessages();

// Runs the global application; the entry points of both platforms call it. Returns the exit status.
int RunApplication();

}  // namespace ui
