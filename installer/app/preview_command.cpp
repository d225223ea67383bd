#include "preview_command.h"

#include <fstream>
#include <optional>

#include "module_folder.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "preview.h"
#include "undo.h"
#include "upgrade_run.h"

namespace {

moravel::PreviewResult ToPreview(const moravel::UndoResult& undo) { return {undo.exitCode, undo.text}; }

}  // namespace

bool RunPreviewCommand(const std::string& commandLine, int& exitCode) {
    bool asked = false;
    bool undo = false;
    std::optional<std::string> target;
    std::optional<std::string> outFile;
    std::string stray;
    for (const std::string& word : platform::SplitCommandLine(commandLine)) {
        const auto found = platform::ParseSwitch(word, {"preview", "dir", "out", "undo"});
        if (!found) {
            stray = word;
        } else if (found->name == "preview") {
            asked = true;
        } else if (found->name == "undo") {
            undo = true;
        } else if (found->name == "dir") {
            target = found->value;
        } else {
            outFile = found->value;
        }
    }
    if (!asked) {
        return false;
    }
    if (!stray.empty() || (outFile && outFile->empty())) {
        platform::WriteConsoleText("usage: /preview [/undo] [/dir=FOLDER] [/out=FILE]\n");
        exitCode = moravel::kExitBadUsage;
        return true;
    }
    // With "/undo": what the undo would do, in the same shape.
    const moravel::PreviewResult result =
        undo ? ToPreview(moravel::Undo({moravel::ModuleFolder(), target, true}))
             : moravel::Preview({moravel::ModuleFolder(), target, platform::IsOperatingSystem64Bit()});
    exitCode = result.exitCode;
    if (!outFile || result.exitCode != moravel::kExitDone) {
        platform::WriteConsoleText(result.text);
        return true;
    }
    // The file gets the bytes as they are, UTF-8 with LF line ends.
    std::ofstream out(*outFile, std::ios::binary | std::ios::trunc);
    out << result.text;
    out.close();
    if (!out) {
        platform::WriteConsoleText("cannot write the preview to " + *outFile + "\n");
        exitCode = moravel::kExitBadUsage;
    }
    return true;
}
