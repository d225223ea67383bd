/*
 * Works out what became of each planned action and writes it to the journal. A failure reported by
 * the action's own step comes first; without one, the run's outcome, the target folder or the
 * registry is examined. ActionResultWith words the answer, and FailureReason gives the bare
 * reason, which the error messages use as well. BeginRunJournal and EndRunJournal frame a run, and
 * the recovery functions record an earlier killed run that was put back. Since results may be read
 * from disk and registry, they have to be taken before anything else changes those.
 */
#include "journal_results.h"

#include <unordered_map>

#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "registry_entries.h"

namespace moravel {

namespace {

std::string Target(const UpgradePlan& plan, const std::string& relative) {
    return platform::WithTrailingSeparator(plan.targetFolder) + relative;
}

// What the run last wrote to each registry value (a later line may write the same value), by
// RegistryValueName.
using LastValues = std::unordered_map<std::string, const std::string*>;

// The map points into the plan's actions, so the plan must outlive it and stay unchanged. If one
// line writes "1" to a value and a later one writes "2", the map holds "2" and both lines are
// judged against it; comparing the first with its own "1" would report a failure that did not
// happen.
LastValues LastWrittenValues(const UpgradePlan& plan) {
    LastValues last;
    for (const PlanAction& action : plan.actions) {
        if (action.kind == PlanActionKind::Registry || action.kind == PlanActionKind::Remember) {
            last[RegistryValueName(action.root, action.key, action.name)] = &action.value;
        }
    }
    return last;
}

// A registry value holds what the run last wrote to it.
std::optional<std::string> RegistryFailure(const PlanAction& action, const LastValues& last) {
    const auto written = last.find(RegistryValueName(action.root, action.key, action.name));
    const std::string& expected = written != last.end() ? *written->second : action.value;
    platform::RootKey root;
    platform::RegistryKey key;
    std::string data;
    if (!SelectRootKey(action.root, root) || !key.Open(root, action.key) || !key.QueryValue(action.name, data)) {
        return "the value was not written";
    }
    // Only the part before the first NUL is compared, as registry strings can be stored with their
    // terminator. Without a NUL, find gives npos and substr keeps the whole string.
    if (data.substr(0, data.find('\0')) != expected) return "the value holds something else";
    return std::nullopt;
}

// What the step of the action reported about it; nullptr when it reported nothing.
const std::string* ReportedFailure(const PlanAction& action, const RunOutcome& outcome) {
    switch (action.kind) {
    case PlanActionKind::CopyNew:
    case PlanActionKind::CopyReplace:
    case PlanActionKind::CopyFolder: return outcome.failures.Find(RunStep::Copy, action.path);
    case PlanActionKind::ProtectedInstall: return outcome.failures.Find(RunStep::Protected, action.path);
    case PlanActionKind::ToolbarAdd: return outcome.failures.Find(RunStep::Toolbar, "");
    case PlanActionKind::Registry:
        // The same key as in LastWrittenValues, so lines writing the same value share one reported
        // failure.
        return outcome.failures.Find(RunStep::Registry, RegistryValueName(action.root, action.key, action.name));
    case PlanActionKind::Remember: return outcome.failures.Find(RunStep::Remember, "");
    case PlanActionKind::Delete: return outcome.failures.Find(RunStep::Delete, action.path);
    // ProtectedKeep, DeleteMissing, EmptyFolder and Skip end here: no step reports on them.
    default: return nullptr;
    }
}

// FailureReason with the registry's last values at hand: `last` is made once per plan, not per action.
std::optional<std::string> FailureReasonWith(const PlanAction& action, const UpgradePlan& plan, const RunOutcome& outcome,
                                             const LastValues* last) {
    if (const std::string* reported = ReportedFailure(action, outcome)) return *reported;
    // After a rollback the disk no longer shows what the run did: a new file that was copied
    // correctly is gone again. Looking there would turn such files into failures, so this branch
    // returns before the checks below.
    if (outcome.rolledBack) {  // the target is as before the run: only what the run saw counts
        for (const CopyDifference& difference : outcome.copyDifferences) {
            if (difference.path == action.path) return DifferenceText(difference);
        }
        return std::nullopt;
    }
    // Not reported by its step: judged from what the run left.
    switch (action.kind) {
    case PlanActionKind::CopyNew:
    case PlanActionKind::CopyReplace:
    case PlanActionKind::CopyFolder:
        for (const CopyDifference& difference : outcome.copyDifferences) {
            if (difference.path == action.path) return DifferenceText(difference);
        }
        return std::nullopt;
    case PlanActionKind::ProtectedInstall:
        // Judged by presence alone; the content of a protected file is not compared here.
        if (platform::PathExists(Target(plan, action.path))) return std::nullopt;
        return "missing after the copy";
    case PlanActionKind::ToolbarAdd:
        if (!outcome.toolbarFailed) return std::nullopt;
        return "the toolbar layout could not be updated";
    case PlanActionKind::Registry:
    case PlanActionKind::Remember:
        if (last != nullptr) return RegistryFailure(action, *last);  // (a conditional would copy it)
        // Reached when a single action is asked about: the map is then built from the whole plan,
        // since a later action may have overwritten the value.
        return RegistryFailure(action, LastWrittenValues(plan));
    case PlanActionKind::Delete:
        if (!platform::PathExists(Target(plan, action.path))) return std::nullopt;
        return "still there";
    case PlanActionKind::ProtectedKeep:
    case PlanActionKind::DeleteMissing:
    case PlanActionKind::EmptyFolder:
    case PlanActionKind::Skip: break;
    }
    return std::nullopt;
}

std::string ActionResultWith(const PlanAction& action, const UpgradePlan& plan, const RunOutcome& outcome, bool ran,
                             const LastValues* last) {
    // Empty folders and skipped entries do not depend on the run, so they are answered before
    // `ran` is looked at and keep their result even when the copy never started.
    if (action.kind == PlanActionKind::EmptyFolder) return "done";  // at start, before any run
    if (action.kind == PlanActionKind::Skip) return "skipped: " + action.reason;
    if (!ran) return "skipped";
    const std::optional<std::string> failed = FailureReasonWith(action, plan, outcome, last);
    if (outcome.rolledBack) {
        // For example "failed: size after the copy (4 bytes, expected 3), put back".
        if (failed) return "failed: " + *failed + ", put back";
        switch (action.kind) {
        case PlanActionKind::CopyNew:
        case PlanActionKind::CopyReplace:
        case PlanActionKind::CopyFolder:
        case PlanActionKind::ProtectedInstall: return "put back: the copy failed";
        // After a rollback, registry, toolbar and deletion actions without a failure of their own
        // are worded as skipped, not as done.
        default: return "skipped: the copy failed";
        }
    }
    if (failed) return "failed: " + *failed;
    // Tested after the rollback branch, so in a rolled-back run a missing name reads "skipped: the
    // copy failed" instead.
    if (action.kind == PlanActionKind::DeleteMissing) return "skipped: nothing to delete";
    return "done";
}

}  // namespace

std::optional<std::string> FailureReason(const PlanAction& action, const UpgradePlan& plan, const RunOutcome& outcome) {
    return FailureReasonWith(action, plan, outcome, nullptr);
}

std::string ActionResult(const PlanAction& action, const UpgradePlan& plan, const RunOutcome& outcome, bool ran) {
    return ActionResultWith(action, plan, outcome, ran, nullptr);
}

void WriteActionResults(Journal& journal, const UpgradePlan& plan, const RunOutcome& outcome, bool ran) {
    const LastValues last = LastWrittenValues(plan);
    // A named local, so that it lives until the loop is over; a temporary would end with this
    // statement.
    const platform::RegistrySnapshot snapshot;  // what the registry holds: one read of the store
    for (const PlanAction& action : plan.actions) {
        journal.Line(FormatPlanAction(action) + ": " + ActionResultWith(action, plan, outcome, ran, &last));
    }
}

void BeginRunJournal(Journal* journal, const std::string& packageFolder, const std::string& targetFolder) {
    if (journal == nullptr) return;
    // The result is ignored on purpose of the contract: a journal that could not be opened drops
    // its lines and the run goes on.
    journal->Begin(packageFolder);
    journal->Target(targetFolder);
}

void EndRunJournal(Journal* journal, const UpgradePlan& plan, const RunOutcome& outcome, bool ran, int exitCode) {
    if (journal == nullptr) return;
    // The results go first, because End closes the file and later lines would be dropped.
    WriteActionResults(*journal, plan, outcome, ran);
    journal->End(OutcomeText(outcome, ran), exitCode);
}

void WriteRecovery(Journal& journal, const Recovery& recovery) {
    // An empty target means that nothing was put back.
    if (recovery.target.empty()) return;
    journal.Line("recovered " + platform::AnsiToUtf8(recovery.target) +
                 ": a run killed before it ended was put back as before it");
    for (const std::string& name : recovery.restoredNames) journal.Line("put back " + platform::AnsiToUtf8(name));
}

void JournalRecovery(const std::string& packageFolder, const Recovery& recovery) {
    if (recovery.target.empty()) return;
    // Made without a path, so Begin names a new file in the default folder. If a journal from the
    // same second is already there, this one gets a numbered name.
    Journal journal;
    if (!journal.Begin(packageFolder)) return;
    WriteRecovery(journal, recovery);
    journal.End("put back");
}

std::string OutcomeText(const RunOutcome& outcome, bool ran) {
    if (!ran) return "not started";
    // Asked before Failed(), so that a rolled-back run is told apart from one that left its
    // changes in place.
    if (outcome.rolledBack) return "failed, put back as before the run";
    return outcome.Failed() ? "failed" : "done";
}

}  // namespace moravel
