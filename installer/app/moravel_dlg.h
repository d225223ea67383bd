#pragma once
// The installer's only window: it opens the package, lets the user choose the target folder and
// hands the upgrade to the core on Start; it is the core's way to the user.
#include <optional>
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "moravel/journal.h"
#include "platform/exit_code.h"
#include "moravel/upgrade_plan.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "moravel/upgrade_interaction.h"

class CMoravelDlg : public ui::CDialog, public moravel::UpgradeInteraction {
public:
    CMoravelDlg();

    bool folderRemembered = false;  // targetFolder came from the registry: browse disabled, Escape picks
    std::string targetFolder;       // active code page; a trailing separator is neither guaranteed nor excluded
    std::string noticeText;         // static control 1002, active code page
    // The exit code (platform::ExitCode) as the dialog ended: Cancel and Escape leave it cancelled.
    int exitCode = platform::kExitCancelled;
    std::string journalPath;  // "/log=FILE"; empty: the default journal folder

    void RefreshFolderDisplay();
    void SelectTargetFolder();
    // Sees every key-down before the dialog does; true when the key is consumed.
    bool FilterKey(int virtualKey);

    // moravel::UpgradeInteraction
    void ShowMessage(std::string_view utf8Text, moravel::MessageKind kind) override;
    void BeginBusy() override;
    void EndBusy() override;
    void ShowProgress(std::string_view utf8Status) override;
    moravel::FilesInUseAnswer AskAboutFilesInUse(std::string_view utf8Text) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;  // the Start button
    void OnCancel() override;
    void OnClicked(int controlId) override;
    bool OnPaint() override;
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    std::string packageFolder_;
    moravel::CommandFile commandFile_;
    std::vector<moravel::PlanAction> emptied_;  // what the opening did with the empty-folder block
    std::optional<moravel::Journal> journal_;  // begun by the run that Start sets off
    // While the run works (BeginBusy to EndBusy) the window answers but takes no command: no run
    // can be cancelled, and a second Start would run into the first.
    bool running_ = false;
    std::string statusText_;  // UTF-8, the status line as shown

    void EnableRunControls(bool enable);
};
