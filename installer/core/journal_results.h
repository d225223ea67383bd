#pragma once
// The journal's lines of a run around its actions (each action's own line is written by the run
// as it happens): the start, a killed run put back at start, and the outcome.
#include <string>

#include "executor.h"
#include "journal.h"
#include "upgrade_run.h"

namespace moravel {

// With a journal: begins it (unless begun already) with the target.
void BeginRunJournal(Journal* journal, const std::string& packageFolder, const std::string& targetFolder);

// A run that was killed before it ended and that this start put back (`recovery` from
// OpenPackage): the target and each name put back.
void WriteRecovery(Journal& journal, const Recovery& recovery);
// The same as a journal of its own, in the default place, when something was put back.
void JournalRecovery(const std::string& packageFolder, const Recovery& recovery);

// "done", "failed", "failed, put back as before the run" or "not started", as the journal's
// outcome line says it.
std::string OutcomeText(const RunRecord& record);

// Whether any action of the run failed (or the copy left a difference no action names, or the
// saved state could not be written): what makes a run end with exit code 4.
bool RunFailed(const RunRecord& record);

}  // namespace moravel
