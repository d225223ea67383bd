#include "executor.h"

#include <algorithm>
#include <map>

#include "action_failures.h"
#include "copy_commands.h"
#include "deletion_list.h"
#include "files_in_use.h"
#include "files_in_use_wait.h"
#include "moravel/journal.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system_error.h"
#include "protected_files.h"
#include "moravel/registry_entries.h"
#include "run_progress.h"
#include "saved_generation.h"
#include "saving_record_merge.h"
#include "space_need.h"
#include "moravel/moravel_texts.h"
#include "toolbar_layout.h"

namespace moravel {

namespace {

constexpr char kDone[] = "done";
constexpr char kCopyFailed[] = "the copy failed";

// Names compare as the file system compares them: without regard to case where '\' separates.
std::string NameKey(const std::string& relative) {
    std::string key = platform::NativePath(relative);
    if (platform::PathSeparator() == '\\') platform::MakeUpper(key);
    return key;
}

RunStep StepOf(PlanPhase phase) {
    switch (phase) {
    case PlanPhase::Empty:
    case PlanPhase::Copy: return RunStep::Copy;
    case PlanPhase::Protected: return RunStep::Protected;
    case PlanPhase::Toolbar: return RunStep::Toolbar;
    case PlanPhase::Registry: return RunStep::Registry;
    case PlanPhase::Delete: return RunStep::Delete;
    case PlanPhase::Remember: return RunStep::Remember;
    }
    return RunStep::Copy;
}

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

bool IsCopyPhase(PlanPhase phase) { return phase == PlanPhase::Copy || phase == PlanPhase::Protected; }

class Executor {
public:
    Executor(const std::string& packageFolder, const std::string& targetFolder, bool saving,
             UpgradeInteraction& interaction, Journal* journal)
        : packageFolder_(packageFolder),
          targetFolder_(targetFolder),
          base_(platform::WithTrailingSeparator(targetFolder)),
          saving_(saving && platform::IsDirectory(targetFolder)),  // a name the file layer cannot reach: no saving
          interaction_(interaction),
          journal_(journal),
          progress_(interaction),
          planner_(packageFolder, targetFolder) {
        record_.plan.packageFolder = packageFolder;
        record_.plan.targetFolder = targetFolder;
    }

    RunRecord Run(const CommandFile& file, const std::vector<PlanAction>& emptied) {
        // The window stays alive while the run works, and says which step it is at.
        struct Busy {
            explicit Busy(UpgradeInteraction& i) : interaction(i) { interaction.BeginBusy(); }
            ~Busy() { interaction.EndBusy(); }
            UpgradeInteraction& interaction;
        } busy(interaction_);
        std::vector<PlanAction>& actions = record_.plan.actions;
        actions = emptied;
        for (const PlanPhase phase : {PlanPhase::Copy, PlanPhase::Protected, PlanPhase::Toolbar, PlanPhase::Remember}) {
            for (PlanAction& action : planner_.Phase(phase, &file)) actions.push_back(std::move(action));
        }
        // The deletions as the package was opened, planned on a copy of the planner: what the checks
        // before the run count of them (the phase itself is planned again from a fresh read).
        deletionsAhead_ = Planner(planner_).Phase(PlanPhase::Delete, &file);
        if (!emptied.empty()) {
            Begin(PlanPhase::Empty);  // carried out when the package was opened
            for (PlanAction& action : actions) {
                if (action.phase == PlanPhase::Empty) Line(action);
            }
        }
        if (Refused()) return std::move(record_);
        if (!BlockedActions().empty()) {  // nothing is changed for a run that cannot succeed
            Begin(PlanPhase::Copy);
            for (PlanAction* action : BlockedActions()) Finish(*action, "failed", action->reason);
            SkipTheRest(kCopyFailed);
            return std::move(record_);
        }
        if (!WaitForHeldFiles()) return std::move(record_);
        if (saving_) generation_ = PlanSaving(record_.plan);
        if (saving_ && ChangesAnything(generation_)) {
            if (!BeginSaving(generation_, Retries())) {
                record_.savingFailed = true;  // the target is as before
                SkipTheRest("what the run replaces could not be saved");
                return std::move(record_);
            }
            saved_ = true;
        }
        if (RunCopy() && RunProtected()) RunLaterPhases();
        return std::move(record_);
    }

private:
    // The files the plan replaces or rewrites, and those the deletion list takes, must be free
    // before anything changes. False when the run ends here.
    bool WaitForHeldFiles() {
        UpgradePlan checked = record_.plan;
        checked.actions.insert(checked.actions.end(), deletionsAhead_.begin(), deletionsAhead_.end());
        record_.filesInUseExit =
            WaitForFilesInUse([&] { return FindFilesInUse(checked); }, interaction_, journal_);
        return record_.filesInUseExit == 0;
    }

    void Begin(PlanPhase phase) {
        if (journal_ != nullptr) journal_->Line(std::string("begin ") + PhaseName(phase));
        progress_.Step(StepOf(phase));
    }
    // Each retry of a file another program holds for a moment, as it happens.
    RetryJournal Retries() {
        return [this](const std::string& relative, int retry, const std::string& why) {
            if (journal_ != nullptr) journal_->Line("retry " + Shown(relative) + " (" + std::to_string(retry) + "): " + why);
        };
    }
    void Line(const PlanAction& action) {
        if (journal_ != nullptr) journal_->Line(FormatPlanAction(action) + ": " + action.result);
    }
    // The action's result, written at once.
    void Finish(PlanAction& action, std::string result, std::string failure = {}) {
        action.result = std::move(result);
        action.failure = std::move(failure);
        Line(action);
    }
    void Fail(PlanAction& action, const std::string& why) { Finish(action, "failed: " + why, why); }
    // A skipped name: passed over, and a failure of the run when the plan says so.
    void Skipped(PlanAction& action) {
        Finish(action, "skipped: " + action.reason, action.failsRun ? action.reason : std::string());
    }
    // Every action not taken yet, with why; `failing`: each fails the run.
    void SkipTheRest(const std::string& why, bool failing = false) {
        for (PlanAction& action : record_.plan.actions) {
            if (action.result.empty()) Finish(action, "skipped: " + why, failing ? why : std::string());
        }
    }
    std::vector<PlanAction*> PhaseActions(PlanPhase phase) {
        std::vector<PlanAction*> found;
        for (PlanAction& action : record_.plan.actions) {
            if (action.phase == phase) found.push_back(&action);
        }
        return found;
    }
    // A name too long for the system, or more than the target's volume can take, refuses the run
    // before anything changes. The deletions' kept copies count too.
    bool Refused() {
        std::vector<PlanAction>& actions = record_.plan.actions;
        if (std::vector<std::string> names = TooLongNames(actions); !names.empty()) {
            for (PlanAction& action : actions) {
                if (action.kind == PlanActionKind::Blocked && action.tooLong != 0) Finish(action, "refused");
            }
            record_.refusal = kTextPathTooLong;
            record_.refusalLines = std::move(names);
            return true;
        }
        std::vector<PlanAction> counted = actions;
        counted.insert(counted.end(), deletionsAhead_.begin(), deletionsAhead_.end());
        const SpaceNeed need = SpaceTheRunNeeds(counted, packageFolder_, targetFolder_, saving_);
        if (need.Fits()) return false;
        if (journal_ != nullptr) journal_->Line(FormatSpaceNeed(need));
        record_.refusal = kTextNotEnoughSpace;
        record_.refusalLines = {FormatSpaceNeed(need)};
        return true;
    }
    std::vector<PlanAction*> BlockedActions() {
        std::vector<PlanAction*> found;
        for (PlanAction& action : record_.plan.actions) {
            if (action.kind == PlanActionKind::Blocked) found.push_back(&action);
        }
        return found;
    }
    bool PhaseFailed(PlanPhase phase) {
        for (const PlanAction* action : PhaseActions(phase)) {
            if (!action->failure.empty()) return true;
        }
        return false;
    }

    // The main copy (one system copy of the whole files folder) and its verification, which set
    // the results of the copy actions. False when the phase failed (the target was put back).
    bool RunCopy() {
        Begin(PlanPhase::Copy);
        const std::vector<PlanAction*> actions = PhaseActions(PlanPhase::Copy);
        // Files the target holds already with the package's bytes need no copy: a package whose
        // every file is there already is not copied at all.
        const bool copyNeeded = std::any_of(actions.begin(), actions.end(),
                                            [](const PlanAction* a) { return a->kind != PlanActionKind::CopySame; });
        const std::string filesFolder = packageFolder_ + platform::PathSeparator() + "files";
        std::map<std::string, std::string> failures;  // by NameKey: the copy's reason, else the check's
        if (copyNeeded) {
            platform::Process copy;
            if (!copy.StartSystemCopy(MainCopy(packageFolder_, base_))) {
                record_.started = false;
                if (saved_) RestoreGeneration(generation_, record_.restoredNames);
                SkipTheRest("the copy could not be started");
                return false;
            }
            copyExit_ = copy.Wait(progress_.WhileWaiting([&] { return CountCopiedFiles(filesFolder); }));
            for (const platform::CopyFailure& failure : copy.CopyFailures()) {
                if (failure.reason.empty() || failure.destination.compare(0, base_.size(), base_) != 0) continue;
                failures.emplace(NameKey(failure.destination.substr(base_.size())), failure.reason);
            }
        }
        // The copy goes on past errors and may exit 0 with a file left behind: look at what arrived.
        std::map<std::string, CopyDifference> differences;
        for (CopyDifference& difference : VerifyCopy(filesFolder, targetFolder_)) {
            differences.emplace(NameKey(difference.path), std::move(difference));
        }
        for (PlanAction* action : actions) {
            const std::string key = NameKey(action->path);
            const auto reported = failures.find(key);
            const auto found = differences.find(key);
            if (reported != failures.end()) {
                Fail(*action, reported->second);
            } else if (found != differences.end()) {
                Fail(*action, DifferenceText(found->second));
            } else {
                Finish(*action, kDone);
            }
            if (found != differences.end()) differences.erase(found);
        }
        for (auto& [key, difference] : differences) {
            if (journal_ != nullptr) {
                journal_->Line("copy " + Shown(difference.path) + ": failed: " +
                               DifferenceText(difference));
            }
            record_.unplanned.push_back(std::move(difference));
        }
        if (copyNeeded && !CopySucceeded(copyExit_) && record_.unplanned.empty() && !PhaseFailed(PlanPhase::Copy)) {
            record_.unplanned.push_back({"", "the copy ended with exit code " + std::to_string(copyExit_), {}});
        }
        if (PhaseFailed(PlanPhase::Copy) || !record_.unplanned.empty()) {
            PutBack();
            return false;
        }
        return true;
    }

    bool RunProtected() {
        const std::vector<PlanAction*> actions = PhaseActions(PlanPhase::Protected);
        if (actions.empty()) return true;
        Begin(PlanPhase::Protected);
        const platform::WhileWaiting whileCopying = progress_.WhileWaiting();
        std::size_t done = 0;
        for (PlanAction* action : actions) {
            progress_.Count(++done, actions.size());
            Execute(*action, whileCopying);
        }
        if (PhaseFailed(PlanPhase::Protected)) {
            PutBack();
            return false;
        }
        return true;
    }

    // None of the later steps runs on a half-copied release: what the run did goes back.
    void PutBack() {
        if (saved_) {
            record_.rolledBack = RestoreGeneration(generation_, record_.restoredNames);
        } else {
            // Nothing was saved because nothing was to change: the target is as before.
            record_.rolledBack = saving_;
        }
        if (record_.rolledBack) {
            for (PlanAction& action : record_.plan.actions) {
                if (IsCopyPhase(action.phase) && action.failure.empty() && action.undo != UndoKind::None &&
                    !action.result.empty()) {
                    Finish(action, std::string("put back: ") + kCopyFailed);
                }
            }
        }
        SkipTheRest(kCopyFailed);
    }

    void RunLaterPhases() {
        RunToolbar();
        // The registry and deletion steps act on the command file as it is when they run: read
        // again, and their phases planned afresh from it.
        CommandFile later;
        const bool read = ReadCommandFile(CommandFilePath(packageFolder_), later, kRegistryReader | kDeletionReader);
        std::vector<PlanAction> replanned = planner_.Phase(PlanPhase::Registry, read ? &later : nullptr);
        for (PlanAction& action : planner_.Phase(PlanPhase::Delete, read ? &later : nullptr)) {
            replanned.push_back(std::move(action));
        }
        std::vector<PlanAction>& actions = record_.plan.actions;
        const auto remember = std::find_if(actions.begin(), actions.end(),
                                           [](const PlanAction& a) { return a.phase == PlanPhase::Remember; });
        actions.insert(remember, replanned.begin(), replanned.end());
        if (!SaveLaterPhases(replanned)) {
            SkipTheRest("what the run changes could not be saved", true);
            return;
        }
        RunRegistry();
        RunDeletions();
        const std::vector<PlanAction*> remembered = PhaseActions(PlanPhase::Remember);
        if (!remembered.empty()) {
            Begin(PlanPhase::Remember);
            for (PlanAction* action : remembered) Execute(*action, {});
        }
        if (saved_) MarkDone(targetFolder_);  // kept for undo
    }

    // The records of the phases planned afresh go into the saved state before they act.
    bool SaveLaterPhases(const std::vector<PlanAction>& replanned) {
        if (!saving_) return true;
        UpgradePlan laterPlan{packageFolder_, targetFolder_, replanned};
        const SavedGeneration merged = MergedRecords(generation_, PlanSaving(laterPlan));
        if (saved_) {
            if (SameRecords(merged, generation_)) return true;
            generation_ = merged;
            return UpdateSaving(generation_);
        }
        if (!ChangesAnything(merged)) return true;
        generation_ = merged;
        saved_ = BeginSaving(generation_, Retries());
        return saved_;
    }

    void RunToolbar() {
        const std::vector<PlanAction*> actions = PhaseActions(PlanPhase::Toolbar);
        if (actions.empty()) return;
        Begin(PlanPhase::Toolbar);
        // One merge of the layout file carries out every line the plan adds.
        const std::string layout = platform::NativePath("TOOLBARS\\BarInfo.txt");
        std::string failure;
        bool merged = false;
        for (PlanAction* action : actions) {
            if (action->kind == PlanActionKind::Skip) {
                Skipped(*action);
                continue;
            }
            if (!merged) {
                merged = true;
                if (Keep(*action, layout, failure)) {
                    const LayoutUpdate update = UpdateLayoutFile(
                        targetFolder_, &failure, [this, &layout](int retry, const std::string& why) { Retries()(layout, retry, why); });
                    if (update == LayoutUpdate::Missing) failure = Shown(layout) + ": missing";
                    if (update == LayoutUpdate::Failed && failure.empty()) failure = "the toolbar layout could not be updated";
                }
            }
            if (failure.empty()) {
                Finish(*action, kDone);
            } else {
                Fail(*action, failure);
            }
        }
    }

    // The registry values are stored together at the end of the phase (a store kept in files is
    // written once, not once per value): their lines follow the store's answer.
    void RunRegistry() {
        const std::vector<PlanAction*> actions = PhaseActions(PlanPhase::Registry);
        if (actions.empty()) return;
        Begin(PlanPhase::Registry);
        std::vector<PlanAction*> written;
        {
            platform::RegistryBatch batch;
            for (PlanAction* action : actions) {
                if (action->kind == PlanActionKind::Skip) {
                    if (action->reason == kNoRootKeyReason) {
                        interaction_.ShowMessage(kRegistryWriteFailedText, MessageKind::Error);
                    }
                    action->result = "skipped: " + action->reason;
                    action->failure = action->reason;
                    continue;
                }
                std::string reason;
                const RegistryWrite write = WriteRegistryText(action->root, action->key, action->name, action->value, reason);
                if (write == RegistryWrite::KeyFailed) interaction_.ShowMessage(kRegistryWriteFailedText, MessageKind::Error);
                if (write == RegistryWrite::Written) {
                    written.push_back(action);
                    action->result = kDone;
                } else {
                    action->result = "failed: " + reason;
                    action->failure = reason;
                }
            }
            platform::ClearLastError();
            if (!batch.Commit()) {
                // Every value written so far is lost with the store; one message says so.
                const std::string reason = SystemReason("the registry cannot be stored");
                interaction_.ShowMessage(kRegistryWriteFailedText, MessageKind::Error);
                for (PlanAction* action : written) {
                    action->result = "failed: " + reason;
                    action->failure = reason;
                }
            }
        }
        for (const PlanAction* action : actions) Line(*action);
    }

    void RunDeletions() {
        const std::vector<PlanAction*> actions = PhaseActions(PlanPhase::Delete);
        if (actions.empty()) return;
        Begin(PlanPhase::Delete);
        std::size_t done = 0;
        for (PlanAction* action : actions) {
            progress_.Count(++done, actions.size());
            Execute(*action, {});
        }
    }

    // A copy of what the action is about to change, when its undo record asks for one.
    bool Keep(const PlanAction& action, const std::string& relative, std::string& failure) {
        if (!saved_ || action.undo != UndoKind::RestoreKept) return true;
        if (KeepBeforeChange(targetFolder_, relative, Retries())) return true;
        failure = "cannot be kept for undo";
        return false;
    }

    // One action of the protected files, the deletion list or the remembered folder.
    void Execute(PlanAction& action, const platform::WhileWaiting& whileCopying) {
        std::string failure;
        switch (action.kind) {
        case PlanActionKind::ProtectedInstall:
            failure = InstallProtectedFile(action.source, base_ + platform::NativePath(action.path), whileCopying);
            break;
        case PlanActionKind::Delete:
            if (Keep(action, platform::NativePath(action.path), failure)) {
                const std::string relative = platform::NativePath(action.path);
                failure = DeletePlannedFile(base_ + relative, [this, &relative](int retry, const std::string& why) {
                    Retries()(relative, retry, why);
                });
            }
            break;
        case PlanActionKind::DeleteMissing: Finish(action, "skipped: nothing to delete"); return;
        case PlanActionKind::Remember:
            if (WriteRegistryText(action.root, action.key, action.name, action.value, failure) ==
                RegistryWrite::KeyFailed) {
                interaction_.ShowMessage(kRegistryWriteFailedText, MessageKind::Error);
            }
            break;
        case PlanActionKind::Skip: Skipped(action); return;
        case PlanActionKind::Blocked: Fail(action, action.reason); return;
        case PlanActionKind::ProtectedKeep:
        case PlanActionKind::EmptyFolder:
        case PlanActionKind::CopyNew:
        case PlanActionKind::CopyReplace:
        case PlanActionKind::CopySame:
        case PlanActionKind::CopyFolder:
        case PlanActionKind::ToolbarAdd:
        case PlanActionKind::Registry: break;  // nothing of its own to do here
        }
        if (failure.empty()) {
            Finish(action, kDone);
        } else {
            Fail(action, failure);
        }
    }

    const std::string packageFolder_;
    const std::string targetFolder_;
    const std::string base_;
    const bool saving_;
    UpgradeInteraction& interaction_;
    Journal* journal_;
    RunProgress progress_;
    Planner planner_;
    std::vector<PlanAction> deletionsAhead_;  // the deletion list as opened, for the checks before the run
    RunRecord record_;
    SavedGeneration generation_;
    bool saved_ = false;  // the generation of this run is begun
    int copyExit_ = 0;
};

}  // namespace

std::vector<PlanAction> EmptyPackageFolders(const CommandFile& file, const std::string& packageFolder) {
    std::vector<PlanAction> actions = Planner(packageFolder, {}).Phase(PlanPhase::Empty, &file);
    for (PlanAction& action : actions) {
        if (action.kind == PlanActionKind::Skip) {
            action.result = "skipped: " + action.reason;
            if (action.failsRun) action.failure = action.reason;
            continue;
        }
        // A file that cannot be deleted stays: the copy brings it along.
        for (const std::string& member : action.members) platform::Unlink(member);
        action.result = kDone;
    }
    return actions;
}

RunRecord ExecuteRun(const std::string& packageFolder, const std::string& targetFolder, const CommandFile& file,
                     const std::vector<PlanAction>& emptied, bool saving, UpgradeInteraction& interaction,
                     Journal* journal) {
    return Executor(packageFolder, targetFolder, saving, interaction, journal).Run(file, emptied);
}

}  // namespace moravel
