#include "undo_command.h"

#include <string>

#include "module_folder.h"
#include "moravel_texts.h"
#include "platform/console.h"
#include "platform/exit_code.h"
#include "run_lock.h"
#include "saving_journal.h"
#include "undo.h"
#include "upgrade_run.h"

int RunUndoCommand(const platform::CommandLineChoice& command) {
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
