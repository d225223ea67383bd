#pragma once
// Carries out a run's plan, phase by phase: each action's undo record is kept before the action
// changes anything, its result set and its journal line written at once (a "begin PHASE" line
// when a phase starts). A copy phase that fails puts back what the run did so far; a plan with a
// blocked action fails before anything changes; one with a name past the system's path limit, or
// one the target's volume cannot hold, is refused then.
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "copy_verification.h"
#include "moravel/upgrade_interaction.h"
#include "moravel/upgrade_plan.h"

namespace moravel {

class Journal;

// What became of a run: the plan it carried out, every action with its result.
struct RunRecord {
    UpgradePlan plan;
    bool started = true;        // false: the main copy could not be started (the target is as before)
    bool savingFailed = false;  // what the run replaces could not be saved: nothing was changed
    bool rolledBack = false;    // a copy phase failed and the target was put back as before the run
    // Why the run was refused before it changed anything (its message's first line) and what the
    // message names; empty when it was not.
    std::string refusal = {};
    std::vector<std::string> refusalLines = {};
    // Not 0: files that other programs held ended the run before any change, with this exit code
    // (platform::kExitCancelled: the user cancelled; platform::kExitBusy: nobody could wait longer).
    int filesInUseExit = 0;
    std::vector<std::string> restoredNames;  // what the rollback put back or removed
    // What the main copy left different from the package on names the plan does not hold.
    std::vector<CopyDifference> unplanned;
};

// The empty-folder block, planned and carried out when the package is opened: each action with
// its result.
std::vector<PlanAction> EmptyPackageFolders(const CommandFile& file, const std::string& packageFolder);

// Runs the upgrade of `targetFolder` from the package: `emptied` is what the opening did (see
// EmptyPackageFolders), `file` the command file as it was read then. The registry and deletion
// phases are planned from a second read of the command file, made just before them, so that
// they act on the file as it is when they run. `saving` off keeps nothing for rollback or undo
// (only the bench runs so). With a `journal`, every line goes there as it happens. Before
// anything changes, the files the run replaces, rewrites or deletes are looked at: while other
// programs hold any, the interaction is asked (AskAboutFilesInUse) until they are free or it
// gives up (RunRecord::filesInUseExit).
RunRecord ExecuteRun(const std::string& packageFolder, const std::string& targetFolder, const CommandFile& file,
                     const std::vector<PlanAction>& emptied, bool saving, UpgradeInteraction& interaction,
                     Journal* journal);

}  // namespace moravel
