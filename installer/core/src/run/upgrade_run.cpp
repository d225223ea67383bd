#include "moravel/upgrade_run.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "executor.h"
#include "failure_report.h"
#include "moravel/journal_place.h"
#include "moravel/journal_results.h"
#include "run_outcome.h"
#include "moravel/moravel_texts.h"
#include "moravel/package_seal.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"
#include "platform/path.h"
#include "platform/random_token.h"
#include "platform/state_folder.h"
#include "action_failures.h"
#include "saved_generation.h"
#include "moravel/saving_journal.h"

namespace moravel {

namespace {

// Why the user's state folder cannot take the note of a run in progress (which lets the next
// start put a killed run back); empty when it can. Made when missing.
std::string StateFolderProblem() {
    const std::string folder = platform::ProgramStateFolder("Moravel");
    if (folder.empty()) return "no folder for the program's state is known";
    const std::string shown = platform::AnsiToUtf8(folder);
    if (platform::PathExists(folder) && !platform::IsDirectory(folder)) return shown + ": not a folder";
    if (!platform::CreateFolderPath(folder, platform::FolderAccess::kPrivate)) return shown + ": cannot be created";
    // A name nobody can know beforehand: a link or a hard link planted under a fixed name would
    // have this program (an administrator's) truncate the file it leads to.
    const std::string probe = platform::WithTrailingSeparator(folder) + "write-test-" + platform::RandomToken(8);
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) return shown + ": " + SystemReason("cannot be written");
    std::fclose(file);
    platform::Unlink(probe);
    return {};
}

// `journalPath`: where the run's journal is, as the messages name it; empty without one.
void ShowEndMessage(const RunRecord& record, const std::string& journalPath, bool endMessageOff,
                    UpgradeInteraction& interaction) {
    // A failed step is never reported as a finished upgrade, whatever the command file asks: its
    // error takes the place of the end message. (Registry values show their own messages.) Each
    // error names the first files that failed and the journal that tells the rest.
    const std::vector<std::string> copyFailures = CopyFailureLines(record);
    // A run that could not save what it replaces (a file held by another program) changed nothing.
    if (!copyFailures.empty() || record.savingFailed) {
        interaction.ShowMessage(FailureMessage(kTextCopyFailed, copyFailures, journalPath), MessageKind::Error);
        if (record.rolledBack || record.savingFailed) interaction.ShowMessage(kTextRolledBack, MessageKind::Error);
    }
    const std::vector<std::string> toolbarFailures = FailureLines(record, PlanPhase::Toolbar);
    if (!toolbarFailures.empty()) {
        interaction.ShowMessage(FailureMessage(kTextToolbarFailed, toolbarFailures, journalPath), MessageKind::Error);
    }
    // The command file gone when the deletion list was to be read fails the run without a file
    // that stayed.
    std::vector<std::string> deletionFailures = FailureLines(record, PlanPhase::Delete);
    deletionFailures.erase(std::remove_if(deletionFailures.begin(), deletionFailures.end(),
                                          [](const std::string& line) {
                                              return line.rfind(std::string(kCommandFileName) + ":", 0) == 0;
                                          }),
                           deletionFailures.end());
    if (!deletionFailures.empty()) {
        interaction.ShowMessage(FailureMessage(kTextUndeletedFiles, deletionFailures, journalPath), MessageKind::Error);
    }
    if (!RunFailed(record) && !endMessageOff) {
        interaction.ShowMessage(kTextFinished, MessageKind::Information);
    }
}

}  // namespace

PackageOpening OpenPackage(const std::string& packageFolder, bool operatingSystemIs64Bit, CommandFile& file,
                           std::vector<PlanAction>& emptied, UpgradeInteraction& interaction, Recovery* recovered) {
    emptied.clear();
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
    // The registry and deletion phases read the file again during the run, and act on it as it is
    // then; the deletion list read here only lets the checks before the run look ahead.
    if (!ReadCommandFile(CommandFilePath(packageFolder), file, kMainReader | kDeletionReader)) {
        interaction.ShowMessage(kTextNoCommandFile, MessageKind::Information);
        return PackageOpening::NoCommandFile;
    }
    emptied = EmptyPackageFolders(file, packageFolder);
    if (operatingSystemIs64Bit) {
        return !file.x64Package && !file.win32Package ? PackageOpening::ReadyWith32BitNotice : PackageOpening::Ready;
    }
    if (file.x64Package) {
        interaction.ShowMessage(kTextOperatingSystemIs32Bit, MessageKind::Information);
        return PackageOpening::OperatingSystemIs32Bit;
    }
    return PackageOpening::Ready;
}

bool StartUpgrade(const std::string& packageFolder, const CommandFile& file, const std::string& targetFolder,
                  const std::vector<PlanAction>& emptied, UpgradeInteraction& userInteraction, int& exitCode,
                  Journal* journal, bool saving) {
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
    // A run that could not leave its note would be beyond putting back after a kill.
    if (const std::string problem = saving ? StateFolderProblem() : std::string(); !problem.empty()) {
        interaction.ShowMessage(std::string(kTextStateFolderUnusable) + "\n" + problem, MessageKind::Error);
        exitCode = platform::kExitRefused;
        if (journal != nullptr) journal->End("refused", exitCode);
        return true;
    }
    const RunRecord record = ExecuteRun(packageFolder, targetFolder, file, emptied, saving, interaction, journal);
    if (record.filesInUseExit != 0) {  // nothing was changed: the files were in use
        exitCode = record.filesInUseExit;
        if (journal != nullptr) journal->End(exitCode == platform::kExitCancelled ? "cancelled" : "busy", exitCode);
        return true;
    }
    if (!record.refusal.empty()) {  // found before anything changed
        interaction.ShowMessage(FailureMessage(record.refusal, record.refusalLines,
                                               journal != nullptr ? journal->ShownPath() : std::string()),
                                MessageKind::Error);
        exitCode = platform::kExitRefused;
    } else if (record.started) {
        ShowEndMessage(record, journal != nullptr ? journal->ShownPath() : std::string(), file.endMessageOff,
                       interaction);
        exitCode = RunFailed(record) ? platform::kExitFailed : platform::kExitDone;
    } else {
        interaction.ShowMessage(kTextCopyNotStarted, MessageKind::Information);
        exitCode = platform::kExitFailed;
    }
    if (journal != nullptr) journal->End(record.refusal.empty() ? OutcomeText(record) : "refused", exitCode);
    return true;
}

}  // namespace moravel
