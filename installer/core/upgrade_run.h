#pragma once
// A start of Moravel and its upgrade run: opening the package, the checks on Start, the main copy
// and the steps in their order, and the end message with the exit code.
#include <string>
#include <vector>

#include "action_failures.h"
#include "command_file.h"
#include "copy_verification.h"
#include "platform/exit_code.h"
#include "upgrade_interaction.h"

namespace moravel {

class Journal;

using platform::kExitDone;
using platform::kExitCancelled;
using platform::kExitBadUsage;
using platform::kExitRefused;
using platform::kExitFailed;
using platform::kExitBusy;

enum class PackageOpening {
    Ready,                  // the dialog may be shown
    ReadyWith32BitNotice,   // the same, with the processor-width notice in the dialog
    NoCommandFile,          // refused (message shown)
    OperatingSystemIs32Bit, // refused: a 64-bit package on a 32-bit system (message shown)
};

// Reads the command file of the package into `file` and empties the folders of its empty-folder
// block; `failures` receives the names passed over there because of a link. Compares the
// processor width and shows the refusal messages.
// First of all, a run on any target that was killed before it ended is put back; `recovered`
// (when given) receives that target and the names put back.
struct Recovery {
    std::string target;  // empty when nothing was pending
    std::vector<std::string> restoredNames;
};
PackageOpening OpenPackage(const std::string& packageFolder, bool operatingSystemIs64Bit, CommandFile& file,
                           int& failures, UpgradeInteraction& interaction, Recovery* recovered = nullptr);

// How a run went: what decides the end message and the exit code.
struct RunOutcome {
    bool copyFailed = false;     // a copy of this run failed, a protected file included
    std::vector<CopyDifference> copyDifferences;  // files of the package the main copy did not leave as they are
    bool toolbarFailed = false;  // an existing toolbar layout could not be updated
    std::vector<std::string> undeletedFiles;  // deletion-list names that stayed, as written
    int otherFailures = 0;       // registry values, names skipped for a link, a command file gone
    bool rolledBack = false;     // a failed copy was undone: the target is as before the run
    std::vector<std::string> restoredNames;  // what the rollback put back or removed, relative to the target
    ActionFailures failures;  // why each action that failed did, as its step reported it

    bool Failed() const;
};

// The Start button. Refuses (returns false, a message shown, nothing changed) without a target
// folder or when the ":CHECK_FILE" is missing there; otherwise runs the upgrade, shows the end
// messages and sets `exitCode`. `failuresAtStart` counts what went wrong when the package was
// opened. With a `journal`, a run that starts begins it (unless begun already) and records its
// messages, each action of its plan with the result, and the outcome. `saving` off runs the same
// upgrade without keeping what it replaces (no rollback, no undo): only the saving's cost is
// measured that way; the program always saves.
bool StartUpgrade(const std::string& packageFolder, const CommandFile& file, const std::string& targetFolder,
                  int failuresAtStart, UpgradeInteraction& interaction, int& exitCode, Journal* journal = nullptr,
                  bool saving = true);

}  // namespace moravel
