#pragma once
// The journals of what the saving does outside a run: an undo, and a recovery at a start that
// failed or was refused. Each is a journal of its own in the default place.
#include <string>

#include "moravel/undo.h"

namespace moravel {

void JournalUndo(const std::string& packageFolder, const UndoResult& result);
// `problem` (UTF-8) as RecoverInterruptedRun said it.
void JournalRecoveryProblem(const std::string& packageFolder, const std::string& problem);

}  // namespace moravel
