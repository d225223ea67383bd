#pragma once
// The journal's lines for the actions of a run: each action of the plan with what became of it,
// as its step reported it (the system's reason for a failure), else judged from the run's outcome
// and from what the target folder and the registry hold afterwards.
#include <optional>
#include <string>

#include "journal.h"
#include "upgrade_plan.h"
#include "upgrade_run.h"

namespace moravel {

// With a journal: begins it (unless begun already) with the target.
void BeginRunJournal(Journal* journal, const std::string& packageFolder, const std::string& targetFolder);
// With a journal: each action of `plan` with its result, the outcome and the end.
void EndRunJournal(Journal* journal, const UpgradePlan& plan, const RunOutcome& outcome, bool ran, int exitCode);

// "done", "skipped" or "failed: <why>" for one action. `ran`: false when the run never started
// (the copy could not be started): every action is then skipped.
std::string ActionResult(const PlanAction& action, const UpgradePlan& plan, const RunOutcome& outcome, bool ran);

// Why `action` failed, as its "failed: " result words it (without ", put back"); nullopt when it
// did not fail. For an action of a run that ran.
std::optional<std::string> FailureReason(const PlanAction& action, const UpgradePlan& plan, const RunOutcome& outcome);

// One line per action: "<action as the preview shows it>: <result>".
void WriteActionResults(Journal& journal, const UpgradePlan& plan, const RunOutcome& outcome, bool ran);

// A run that was killed before it ended and that this start put back (`recovery` from
// OpenPackage): the target and each name put back.
void WriteRecovery(Journal& journal, const Recovery& recovery);
// The same as a journal of its own, in the default place, when something was put back.
void JournalRecovery(const std::string& packageFolder, const Recovery& recovery);

// "done", "failed" or "not started", as the journal's outcome line says it.
std::string OutcomeText(const RunOutcome& outcome, bool ran);

}  // namespace moravel
