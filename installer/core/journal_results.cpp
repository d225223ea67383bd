/*
 * Turns a run's record and a start's recovery into journal lines and an outcome text, converting
 * the recovered names from the active code page to UTF-8 on the way.
 */
#include "journal_results.h"

#include <algorithm>

#include "platform/encoding.h"

namespace moravel {

void BeginRunJournal(Journal* journal, const std::string& packageFolder, const std::string& targetFolder) {
    if (journal == nullptr) return;
    journal->Begin(packageFolder);
    journal->Target(targetFolder);
}

void WriteRecovery(Journal& journal, const Recovery& recovery) {
    if (recovery.target.empty()) return;
    journal.Line("recovered " + platform::AnsiToUtf8(recovery.target) +
                 ": a run killed before it ended was put back as before it");
    for (const std::string& name : recovery.restoredNames) journal.Line("put back " + platform::AnsiToUtf8(name));
}

void JournalRecovery(const std::string& packageFolder, const Recovery& recovery) {
    if (recovery.target.empty()) return;
    Journal journal;
    // A journal that cannot be begun drops the report without telling the caller; what was put
    // back stays put back.
    if (!journal.Begin(packageFolder)) return;
    WriteRecovery(journal, recovery);
    journal.End("put back");
}

bool RunFailed(const RunRecord& record) {
    if (!record.started || record.savingFailed || !record.unplanned.empty()) return true;
    return std::any_of(record.plan.actions.begin(), record.plan.actions.end(),
                       [](const PlanAction& action) { return !action.failure.empty(); });
}

std::string OutcomeText(const RunRecord& record) {
    // Tested first because RunFailed also answers true for a run that never started. `rolledBack`
    // comes next, or such a run would read as plain "failed".
    if (!record.started) return "not started";
    if (record.rolledBack) return "failed, put back as before the run";
    return RunFailed(record) ? "failed" : "done";
}

}  // namespace moravel
