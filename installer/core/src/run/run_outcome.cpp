#include "run_outcome.h"

#include <algorithm>

namespace moravel {

bool RunFailed(const RunRecord& record) {
    if (!record.started || record.savingFailed || !record.unplanned.empty()) return true;
    return std::any_of(record.plan.actions.begin(), record.plan.actions.end(),
                       [](const PlanAction& action) { return !action.failure.empty(); });
}

std::string OutcomeText(const RunRecord& record) {
    if (!record.started) return "not started";
    if (record.rolledBack) return "failed, put back as before the run";
    return RunFailed(record) ? "failed" : "done";
}

}  // namespace moravel
