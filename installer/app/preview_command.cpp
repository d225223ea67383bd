/*
 * Prints the plan of an upgrade or of an undo, or writes it to a file. Both kinds are brought to
 * one result type, so the output and exit code are handled once.
 */
#include "preview_command.h"

#include <fstream>
#include <optional>

#include "moravel/module_folder.h"
#include "platform/console.h"
#include "platform/exit_code.h"
#include "platform/file_system.h"
#include "moravel/preview.h"
#include "moravel/undo.h"
#include "moravel/upgrade_run.h"

namespace {

// Keeps just the exit code and the text, the two fields the output below needs.
moravel::PreviewResult ToPreview(const moravel::UndoResult& undo) { return {undo.exitCode, undo.text}; }

}  // namespace

int RunPreviewCommand(const platform::CommandLineChoice& command) {
    const bool undo = command.Has("undo");
    const std::optional<std::string> target = command.Value("dir");
    const std::optional<std::string> outFile = command.Value("out");
    // With "/undo": what the undo would do, in the same shape.
    const moravel::PreviewResult result =
        undo ? ToPreview(moravel::Undo({moravel::ModuleFolder(), target, true}))
             : moravel::Preview({moravel::ModuleFolder(), target, platform::IsOperatingSystem64Bit()});
    // A refused or failed preview goes to the console even with "/out", and an existing file is
    // then not truncated.
    if (!outFile || result.exitCode != platform::kExitDone) {
        platform::WriteConsoleText(result.text);
        return result.exitCode;
    }
    // The file gets the bytes as they are, UTF-8 with LF line ends.
    std::ofstream out(*outFile, std::ios::binary | std::ios::trunc);
    out << result.text;
    // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
    out.close();
    if (!out) {
        platform::WriteConsoleText("cannot write the preview to " + *outFile + "\n");
        return platform::kExitBadUsage;
    }
    return result.exitCode;
}
