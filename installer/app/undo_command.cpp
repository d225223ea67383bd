#include "undo_command.h"

#include <optional>

#include "module_folder.h"
#include "moravel_texts.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "run_lock.h"
#include "undo.h"
#include "upgrade_run.h"

bool RunUndoCommand(const std::string& commandLine, int& exitCode) {
    bool asked = false;
    std::optional<std::string> target;
    std::string stray;
    for (const std::string& word : platform::SplitCommandLine(commandLine)) {
        const auto found = platform::ParseSwitch(word, {"undo", "dir"});
        if (!found) {
            stray = word;
        } else if (found->name == "undo") {
            asked = true;
        } else {
            target = found->value;
        }
    }
    if (!asked) {
        return false;
    }
    if (!stray.empty()) {
        platform::WriteConsoleText("usage: /undo [/dir=FOLDER]\n");
        exitCode = moravel::kExitBadUsage;
        return true;
    }
    if (!TakeRunLock()) {
        platform::WriteConsoleText("error: " + std::string(moravel::kTextAnotherRun) + "\n");
        exitCode = moravel::kExitBusy;
        return true;
    }
    const moravel::UndoResult result = moravel::Undo({moravel::ModuleFolder(), target, false});
    platform::WriteConsoleText(result.text);
    exitCode = result.exitCode;
    return true;
}
