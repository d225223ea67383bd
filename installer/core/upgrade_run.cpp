#include "upgrade_run.h"

#include <optional>

#include "copy_commands.h"
#include "copy_verification.h"
#include "deletion_list.h"
#include "failure_report.h"
#include "journal_results.h"
#include "moravel_texts.h"
#include "package_seal.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "protected_files.h"
#include "registry_entries.h"
#include "run_progress.h"
#include "saved_generation.h"
#include "saving_journal.h"
#include "toolbar_layout.h"
#include "upgrade_plan.h"

namespace moravel {

namespace {

// The plan of the run, made once for the journal and the saving, before anything changes: the
// registry values and deletions as the later steps will read them (the command file was read for
// the dialog's needs only).
UpgradePlan PlanRun(const std::string& packageFolder, const CommandFile& file, const std::string& targetFolder) {
    CommandFile planned = file;
    CommandFile later;
    if (ReadCommandFile(CommandFilePath(packageFolder), later, kRegistryReader | kDeletionReader)) {
        planned.registryEntries = later.registryEntries;
        planned.deletionBlocks = later.deletionBlocks;
    }
    return MakeUpgradePlan(planned, packageFolder, targetFolder);
}

// What the main copy could not write, with the system's reason, relative to the target folder.
void NoteCopyFailures(const platform::Process& copy, const std::string& folderText, ActionFailures& failures) {
    for (const platform::CopyFailure& failure : copy.CopyFailures()) {
        if (failure.reason.empty() || failure.destination.compare(0, folderText.size(), folderText) != 0) continue;
        failures.Add(RunStep::Copy, failure.destination.substr(folderText.size()), failure.reason);
    }
}

// Starts the main copy and runs every step; false when the copy could not be started. Each step
// reports its own failures and none of them stops the run.
bool RunUpgrade(const std::string& packageFolder, const CommandFile& file, const UpgradePlan& plan,
                const std::string& folderText, const std::string& targetFolder, bool savingWanted,
                UpgradeInteraction& interaction, RunOutcome& outcome) {
    // What the run replaces is moved aside first, so that a failed copy can be undone.
    // (A Linux folder whose name holds a backslash is out of the file layer's reach: no saving.)
    const bool saving = savingWanted && platform::IsDirectory(targetFolder);
    SavedGeneration generation;
    if (saving) generation = PlanSaving(plan);
    if (saving && !BeginSaving(generation)) {
        outcome.copyFailed = outcome.rolledBack = true;  // nothing changed
        return true;
    }
    platform::Process copy;
    if (!copy.StartSystemCopy(MainCopy(packageFolder, folderText))) {
        if (saving) RestoreGeneration(generation, outcome.restoredNames);
        return false;
    }
    interaction.BeginBusy();
    // The window stays alive while the run works, and says which step it is at.
    RunProgress progress(interaction);
    progress.Step(RunStep::Copy);
    const std::string filesFolder = packageFolder + platform::PathSeparator() + "files";
    outcome.copyFailed = !CopySucceeded(copy.Wait(progress.WhileWaiting([&] { return CountCopiedFiles(filesFolder); })));
    NoteCopyFailures(copy, folderText, outcome.failures);
    // The copy goes on past errors and may exit 0 with a file left behind: look at what arrived.
    outcome.copyDifferences = VerifyCopy(filesFolder, targetFolder);
    if (!outcome.copyDifferences.empty()) {
        outcome.copyFailed = true;
    }

    progress.Step(RunStep::Protected);
    if (InstallProtectedFiles(packageFolder, targetFolder, outcome.failures.SinkFor(RunStep::Protected), &progress)
            .copyFailed) {
        outcome.copyFailed = true;
    }
    if (outcome.copyFailed && saving) {  // none of the later steps runs on a half-copied release
        outcome.rolledBack = RestoreGeneration(generation, outcome.restoredNames);
        interaction.EndBusy();
        return true;
    }
    for (const std::string& name : generation.kept) {  // changed in place or deleted by later steps
        KeepBeforeChange(targetFolder, name);
    }
    if (file.toolbarUpdate) {
        progress.Step(RunStep::Toolbar);
        std::string toolbarReason;
        if (UpdateLayoutFile(targetFolder, &toolbarReason) == LayoutUpdate::Failed) {
            outcome.toolbarFailed = true;
            outcome.failures.Add(RunStep::Toolbar, "", toolbarReason);
        }
    }
    // The registry and deletion steps read the command file again; one that went away during the
    // run fails each of them.
    const std::string commandFilePath = CommandFilePath(packageFolder);
    // The registry steps show one message per value they cannot write; each is one failure.
    const MessageSink countFailure = [&](std::string_view utf8Text, MessageKind kind) {
        ++outcome.otherFailures;
        interaction.ShowMessage(utf8Text, kind);
    };
    progress.Step(RunStep::Registry);
    if (!ApplyRegistryEntries(commandFilePath, targetFolder, countFailure, outcome.failures.SinkFor(RunStep::Registry))) {
        ++outcome.otherFailures;
    }
    progress.Step(RunStep::Delete);
    if (!ApplyDeletionList(commandFilePath, targetFolder, outcome.undeletedFiles,
                           outcome.failures.SinkFor(RunStep::Delete), &progress)) {
        ++outcome.otherFailures;
    }
    if (!file.installKeyPath.empty()) {
        progress.Step(RunStep::Remember);
        if (!SaveInstallFolder(
                file.installKeyPath, targetFolder,
                [&](std::string_view utf8Text, MessageKind kind) { interaction.ShowMessage(utf8Text, kind); },
                outcome.failures.SinkFor(RunStep::Remember))) {
            ++outcome.otherFailures;
        }
    }
    if (saving) MarkDone(targetFolder);  // kept for undo
    interaction.EndBusy();
    return true;
}

// `plan`: the run's (empty for a run without journal and saving: its errors then name no files).
// `journalPath`: where the run's journal is, as the messages name it; empty without one.
void ShowEndMessage(const RunOutcome& outcome, const UpgradePlan& plan, const std::string& journalPath,
                    bool endMessageOff, UpgradeInteraction& interaction) {
    // A failed step is never reported as a finished upgrade, whatever the command file asks: its
    // error takes the place of the end message. (Registry values show their own messages.) Each
    // error names the first files that failed and the journal that tells the rest.
    if (outcome.copyFailed) {
        interaction.ShowMessage(FailureMessage(kTextCopyFailed, CopyFailureLines(plan, outcome), journalPath),
                                MessageKind::Error);
        if (outcome.rolledBack) {
            interaction.ShowMessage(kTextRolledBack, MessageKind::Error);
        }
    }
    if (outcome.toolbarFailed) {
        interaction.ShowMessage(FailureMessage(kTextToolbarFailed, ToolbarFailureLines(outcome), journalPath),
                                MessageKind::Error);
    }
    if (!outcome.undeletedFiles.empty()) {
        interaction.ShowMessage(FailureMessage(kTextUndeletedFiles, DeletionFailureLines(outcome), journalPath),
                                MessageKind::Error);
    }
    if (!outcome.Failed() && !endMessageOff) {
        interaction.ShowMessage(kTextFinished, MessageKind::Information);
    }
}

}  // namespace

PackageOpening OpenPackage(const std::string& packageFolder, bool operatingSystemIs64Bit, CommandFile& file,
                           int& failures, UpgradeInteraction& interaction, Recovery* recovered) {
    failures = 0;
    std::vector<std::string> restored;
    std::string recoveryProblem;
    if (const std::optional<std::string> target = RecoverInterruptedRun(restored, &recoveryProblem); target && recovered != nullptr) {
        recovered->target = *target;
        recovered->restoredNames = std::move(restored);
    }
    if (!recoveryProblem.empty()) {  // said on the screen and in a journal; the next start tries again
        interaction.ShowMessage(recoveryProblem, MessageKind::Error);
        JournalRecoveryProblem(packageFolder, recoveryProblem);
    }
    // The registry and deletion readers run during the run, on the file as it is then.
    if (!ReadCommandFile(CommandFilePath(packageFolder), file, kMainReader)) {
        interaction.ShowMessage(kTextNoCommandFile, MessageKind::Information);
        return PackageOpening::NoCommandFile;
    }
    failures = ClearEmptyFolderBlocks(file, packageFolder);
    if (operatingSystemIs64Bit) {
        return !file.x64Package && !file.win32Package ? PackageOpening::ReadyWith32BitNotice : PackageOpening::Ready;
    }
    if (file.x64Package) {
        interaction.ShowMessage(kTextOperatingSystemIs32Bit, MessageKind::Information);
        return PackageOpening::OperatingSystemIs32Bit;
    }
    return PackageOpening::Ready;
}

bool RunOutcome::Failed() const { return copyFailed || toolbarFailed || !undeletedFiles.empty() || otherFailures > 0; }

bool StartUpgrade(const std::string& packageFolder, const CommandFile& file, const std::string& targetFolder,
                  int failuresAtStart, UpgradeInteraction& userInteraction, int& exitCode, Journal* journal,
                  bool saving) {
    // With a journal every message also goes there (once the journal has begun).
    JournalingInteraction interaction(userInteraction, journal);
    if (targetFolder.empty()) {
        interaction.ShowMessage(kTextNoFolderChosen, MessageKind::Information);
        return false;
    }
    const std::string folderText = platform::WithTrailingSeparator(targetFolder);
    if (!file.checkFile.empty() && !platform::PathExists(folderText + file.checkFile)) {
        // The second line names the file looked for, as it was looked for.
        interaction.ShowMessage(
            std::string(kTextNoPreviousVersion) + "\n" + platform::AnsiToUtf8(folderText + file.checkFile),
            MessageKind::Error);
        return false;
    }
    if (const std::optional<std::string> damage = DamagedPackageRefusal(packageFolder, file)) {
        interaction.ShowMessage(*damage, MessageKind::Error);
        return false;
    }
    BeginRunJournal(journal, packageFolder, targetFolder);
    // Only the journal and the saving need the plan (a run without either, as the bench's, skips it).
    const UpgradePlan plan = journal != nullptr || saving ? PlanRun(packageFolder, file, targetFolder) : UpgradePlan{};
    RunOutcome outcome;
    outcome.otherFailures = failuresAtStart;
    const bool ran = RunUpgrade(packageFolder, file, plan, folderText, targetFolder, saving, interaction, outcome);
    if (ran) {
        ShowEndMessage(outcome, plan, journal != nullptr ? journal->ShownPath() : std::string(), file.endMessageOff,
                       interaction);
        exitCode = outcome.Failed() ? kExitFailed : kExitDone;
    } else {
        interaction.ShowMessage(kTextCopyNotStarted, MessageKind::Information);
        exitCode = kExitFailed;
    }
    EndRunJournal(journal, plan, outcome, ran, exitCode);
    return true;
}

}  // namespace moravel
