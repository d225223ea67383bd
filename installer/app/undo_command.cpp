/*
 * Undoes the last upgrade under the run lock, prints the outcome and then journals it.
 */
#include "undo_command.h"

#include <string>

#include "moravel/module_folder.h"
#include "moravel/moravel_texts.h"
#include "platform/console.h"
#include "platform/exit_code.h"
#include "run_lock.h"
#include "moravel/saving_journal.h"
#include "moravel/undo.h"
#include "moravel/upgrade_run.h"

int RunUndoCommand(const platform::CommandLineChoice& command) {
    // Called without a wait, so a lock held elsewhere ends the command at once, before the target
    // is looked at.
    if (!TakeRunLock()) {
        platform::WriteConsoleText("error: " + std::string(moravel::kTextAnotherRun) + "\n");
        return platform::kExitBusy;
    }
    const std::string packageFolder = moravel::ModuleFolder();
    const moravel::UndoResult result = moravel::Undo({packageFolder, command.Value("dir"), false});
    platform::WriteConsoleText(result.text);
    moravel::JournalUndo(packageFolder, result);
    return result.exitCode;
}
