#pragma once
// The installer's only window: it reads the command file, lets the user choose the target
// folder and runs the upgrade on Start.
#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/dialog.h"

class CMoravelDlg : public ui::CDialog {
public:
    CMoravelDlg();

    // --- state, read and written by the steps of the run -----------------------------------
    bool folderRemembered = false;  // targetFolder came from the registry: browse disabled, Escape picks
    std::string targetFolder;       // active code page; a trailing separator is neither guaranteed nor excluded
    bool isWow64 = false;           // the operating system is 64-bit
    bool win32Package = false;      // ":WIN32"
    bool x64Package = false;        // ":X64"
    std::string installKeyPath;     // line after ":DIR"
    std::string checkFile;          // line after ":CHECK_FILE"
    bool endMessageOff = false;     // ":END_MESSAGE_OFF"
    bool toolbarUpdate = false;     // ":VELM_TOOLBAR"
    std::string noticeText;         // static control 1002, active code page

    // --- how this start went: the end message and the program's exit code ------------------
    bool copyFailed = false;        // a copy of this run failed, a protected file included
    bool toolbarFailed = false;     // an existing toolbar layout could not be updated
    std::vector<std::string> undeletedFiles;  // deletion-list names that stayed, as written
    int otherFailures = 0;          // registry values, names skipped for a link, a command file gone
    // The exit code (ui::ExitCode) as the dialog ended: Cancel and Escape leave it cancelled.
    int exitCode = ui::kExitCancelled;

    // --- command file ---------------------------------------------------------------------
    // Reads ModuleFolder()\command.mrv; false when it cannot be opened.
    bool ReadCommandFile();
    // The same for the command file of the package in `packageFolder`.
    bool ReadCommandFileFrom(const std::string& packageFolder);

    // --- dialog ---------------------------------------------------------------------------
    void RefreshFolderDisplay();
    void SelectTargetFolder();
    // Sees every key-down before the dialog does; true when the key is consumed.
    bool FilterKey(int virtualKey);

    // --- steps of the upgrade run ---------------------------------------------------------
    bool InstallNoUpdateFiles();
    bool UpdateToolbarLayout();
    bool ReadRememberedFolder(std::string& folder);
    bool ApplyRegistryEntries();
    bool ApplyDeletionList();
    bool SaveInstallFolder();

protected:
    bool OnInitDialog() override;
    void OnOK() override;  // the Start button
    void OnClicked(int controlId) override;
    bool OnPaint() override;
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    // Starts the main copy and runs every step; false when the copy could not be started.
    bool RunUpgrade(const std::string& folderText);
    bool RunFailed() const;
    void ShowEndMessage();
};
