#include "preview_command.h"

#include <fstream>
#include <optional>

#include "module_folder.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "preview.h"
#include "upgrade_run.h"

bool RunPreviewCommand(const std::string& commandLine, int& exitCode) {
    bool asked = false;
    std::optional<std::string> target;
    std::optional<std::string> outFile;
    std::string stray;
    for (const std::string& word : platform::SplitCommandLine(commandLine)) {
        const auto found = platform::ParseSwitch(word, {"preview", "dir", "out"});
        if (!found) {
            stray = word;
        } else if (found->name == "preview") {
            asked = true;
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
        platform::WriteConsoleText("usage: /preview [/dir=FOLDER] [/out=FILE]\n");
        exitCode = moravel::kExitBadUsage;
        return true;
    }
    const moravel::PreviewResult result =
        moravel::Preview({moravel::ModuleFolder(), target, platform::IsOperatingSystem64Bit()});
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
