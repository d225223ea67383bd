#pragma once
// How a run went, told once from its actions' results: the exit code's failure and the journal's
// outcome line.
#include <string>

#include "executor.h"

namespace moravel {

// "done", "failed", "failed, put back as before the run" or "not started", as the journal's
// outcome line says it.
std::string OutcomeText(const RunRecord& record);

// Whether any action of the run failed (or the copy left a difference no action names, or the
// saved state could not be written): what makes a run end with exit code 4.
bool RunFailed(const RunRecord& record);

}  // namespace moravel
