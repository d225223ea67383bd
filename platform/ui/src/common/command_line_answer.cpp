#include "ui/command_line_answer.h"

#include "common/program_resources.h"
#include "common/res_file.h"
#include "common/version_resource.h"
#include "platform/console.h"
#include "platform/exit_code.h"
#include "ui/app.h"
#include "ui/common_dialogs.h"

namespace ui {
namespace {

// Without a registered application object the name is empty.
std::string ProgramName() {
    const CWinApp* app = CWinApp::Current();
    return app != nullptr ? app->ExecutableTitle() : std::string();
}

// Text asked for: the console, else a message box.
void Show(const std::string& text) {
    if (!platform::WriteConsoleText(text)) ShowMessage(text);
}

}  // namespace

std::string ProgramVersionText() {
    for (const auto& file : EmbeddedResourceFiles()) {
        std::vector<res::ResourceEntry> entries;
        std::string error;
        // A resource file that can't be read is passed over and its error dropped; the first
        // readable version entry wins.
        if (!res::ReadResFile(file, entries, error)) continue;
        for (const res::ResourceEntry& entry : entries) {
            res::VersionInfo version;
            if (entry.type != res::kTypeVersion || !res::ReadVersionResource(entry.data, version)) continue;
            return (version.productName.empty() ? ProgramName() : version.productName) + " " + version.fileVersion;
        }
    }
    return {};
}

std::optional<int> AnswerCommandLine(const platform::CommandLineChoice& choice, const std::vector<platform::ModeSpec>& modes) {
    using Outcome = platform::CommandLineChoice::Outcome;
    switch (choice.outcome) {
    case Outcome::Mode: return std::nullopt;
    case Outcome::Help: Show(platform::CommandLineUsage(ProgramName(), modes)); return platform::kExitDone;
    case Outcome::Version: {
        const std::string version = ProgramVersionText();
        if (version.empty()) {
            Show(ProgramName() + ": no version resource\n");
            return platform::kExitFailed;
        }
        Show(version + "\n");
        return platform::kExitDone;
    }
    case Outcome::UsageError:
        platform::WriteConsoleText(choice.error + "\n" + platform::CommandLineUsage(ProgramName(), modes));
        return platform::kExitBadUsage;
    }
    return platform::kExitBadUsage;
}

}  // namespace ui
