#pragma once
// The wait for files that other programs hold, before a run changes anything: the interaction
// decides whether to look again (the dialog's box, the silent run's /wait).
#include <functional>
#include <vector>

#include "files_in_use.h"
#include "moravel/upgrade_interaction.h"

namespace moravel {

class Journal;

// Looks with `find` until no file is held (0) or the interaction gives up on them: then the
// message is said (the journal has it, and a `busy` line per file) and the exit code returned:
// platform::kExitCancelled when the user cancelled, platform::kExitBusy otherwise.
int WaitForFilesInUse(const std::function<std::vector<HeldFile>()>& find, UpgradeInteraction& interaction,
                      Journal* journal);

}  // namespace moravel
