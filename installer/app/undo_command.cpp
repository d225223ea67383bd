#include "undo_command.h"

#include "module_folder.h"
#include "platform/console.h"
#include "undo.h"

int RunUndoCommand(const platform::CommandLineChoice& command) {
    const moravel::UndoResult result = moravel::Undo({moravel::ModuleFolder(), command.Value("dir"), false});
    platform::WriteConsoleText(result.text);
    return result.exitCode;
}
