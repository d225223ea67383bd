#pragma once
// A start of Moravel and its upgrade run: opening the package, the checks on Start, the main copy
// and the steps in their order, and the end message with the exit code.
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "moravel/upgrade_plan.h"
#include "platform/exit_code.h"
#include "moravel/upgrade_interaction.h"

namespace moravel {

class Journal;

enum class PackageOpening {
    Ready,                  // the dialog may be shown
    ReadyWith32BitNotice,   // the same, with the processor-width notice in the dialog
    NoCommandFile,          // refused (message shown)
    OperatingSystemIs32Bit, // refused: a 64-bit package on a 32-bit system (message shown)
};

// Reads the command file of the package into `file` (the main keywords: the registry and
// deletion steps read it again when their turn comes) and empties the folders of its
// empty-folder block; `emptied` receives those actions with their results. Compares the
// processor width and shows the refusal messages.
// First of all, a run on any target that was killed before it ended is put back; `recovered`
// (when given) receives that target and the names put back.
struct Recovery {
    std::string target;  // empty when nothing was pending
    std::vector<std::string> restoredNames;
};
PackageOpening OpenPackage(const std::string& packageFolder, bool operatingSystemIs64Bit, CommandFile& file,
                           std::vector<PlanAction>& emptied, UpgradeInteraction& interaction,
                           Recovery* recovered = nullptr);

// The Start button. Refuses (returns false, a message shown, nothing changed) without a target
// folder or when the ":CHECK_FILE" is missing there. A user state folder that cannot take the
// run's note refuses the run too, before any change (exit 3, true returned), and so do files of
// the target that other programs hold, once the interaction gives up on them (AskAboutFilesInUse:
// exit 1 when the user cancels, 5 when nobody can wait longer). Otherwise runs the
// upgrade (see ExecuteRun), shows the end messages and sets `exitCode`, all of them from the
// results of the run's actions. `emptied` is what the opening did. With a `journal`, a run that
// starts begins it (unless begun already) and records its messages, each action with its result
// as it happens, and the outcome. `saving` off runs the same upgrade without keeping what it
// replaces (no rollback, no undo): only the saving's cost is measured that way; the program
// always saves.
bool StartUpgrade(const std::string& packageFolder, const CommandFile& file, const std::string& targetFolder,
                  const std::vector<PlanAction>& emptied, UpgradeInteraction& interaction, int& exitCode,
                  Journal* journal = nullptr, bool saving = true);

}  // namespace moravel
