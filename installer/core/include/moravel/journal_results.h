#pragma once
// The journal's lines of a run around its actions (each action's own line is written by the run
// as it happens): the start, and a killed run put back at start.
#include <string>

#include "moravel/journal.h"
#include "moravel/upgrade_run.h"

namespace moravel {

// With a journal: begins it (unless begun already) with the target.
void BeginRunJournal(Journal* journal, const std::string& packageFolder, const std::string& targetFolder);

// A run that was killed before it ended and that this start put back (`recovery` from
// OpenPackage): the target and each name put back.
void WriteRecovery(Journal& journal, const Recovery& recovery);
// The same as a journal of its own, in the default place, when something was put back.
void JournalRecovery(const std::string& packageFolder, const Recovery& recovery);

}  // namespace moravel
