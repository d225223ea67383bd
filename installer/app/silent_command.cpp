#include "silent_command.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <thread>

#include "moravel/journal.h"
#include "moravel/journal_place.h"
#include "moravel/journal_results.h"
#include "moravel/module_folder.h"
#include "moravel/moravel_texts.h"
#include "platform/command_line_modes.h"
#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/exit_code.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"
#include "moravel/registry_entries.h"
#include "run_lock.h"
#include "moravel/upgrade_run.h"

namespace {

// Messages become console lines; there is nobody to wait for. Every line of an error says so, so
// that a filter on "error: " keeps the files and the journal's path that follow the first.
// Files held by other programs are looked at again until `waitUntil`, the end of "/wait".
class ConsoleInteraction : public moravel::UpgradeInteraction {
public:
    using Clock = std::chrono::steady_clock;
    explicit ConsoleInteraction(Clock::time_point waitUntil = {}) : waitUntil_(waitUntil) {}

    void ShowMessage(std::string_view utf8Text, moravel::MessageKind kind) override {
        const std::string_view prefix = kind == moravel::MessageKind::Error ? "error: " : "";
        std::string text;
        for (std::size_t start = 0;;) {
            const std::size_t end = utf8Text.find('\n', start);
            text.append(prefix).append(utf8Text.substr(start, end - start)).append("\n");
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        platform::WriteConsoleText(text);
    }
    void BeginBusy() override {}
    void EndBusy() override {}
    moravel::FilesInUseAnswer AskAboutFilesInUse(std::string_view) override {
        const Clock::time_point now = Clock::now();
        if (now >= waitUntil_) return moravel::FilesInUseAnswer::GiveUp;
        std::this_thread::sleep_for(std::min<Clock::duration>(waitUntil_ - now, kLookAgain));
        return moravel::FilesInUseAnswer::Retry;
    }

private:
    static constexpr std::chrono::milliseconds kLookAgain{250};
    Clock::time_point waitUntil_;
};

int Refuse(moravel::Journal& journal, std::string_view outcome, int exitCode) {
    journal.End(outcome, exitCode);
    return exitCode;
}

// Another Moravel runs: nothing is touched. This start's record goes to a journal of its own in the
// default place; a file named by "/log=" stays as it is, for it may be the running run's journal
// (a retry repeats the command line).
int RefuseBusy(const std::string& logFile) {
    ConsoleInteraction console;
    std::string path;
    if (const std::string folder = moravel::DefaultJournalFolder(); logFile.empty() && platform::CreateFolderPath(folder)) {
        path = moravel::NewJournalPath(folder, std::time(nullptr), "-busy");
    }
    moravel::Journal journal(path);
    if (!path.empty()) journal.Begin(moravel::ModuleFolder());
    moravel::JournalingInteraction interaction(console, journal.Begun() ? &journal : nullptr);
    interaction.ShowMessage(moravel::kTextAnotherRun, moravel::MessageKind::Error);
    return Refuse(journal, "busy", platform::kExitBusy);
}

int RunSilently(const SilentRequest& request, ConsoleInteraction::Clock::time_point waitUntil) {
    const std::optional<std::string>& target = request.target;
    const std::string packageFolder = moravel::ModuleFolder();
    moravel::Journal journal(request.logFile);
    if (!journal.Begin(packageFolder)) {
        // The upgrade goes on all the same: the journal is a record, not a condition.
        platform::WriteConsoleText("the journal cannot be written" +
                                   (journal.Path().empty() ? std::string() : ": " + platform::AnsiToUtf8(journal.Path())) +
                                   "\n");
    }
    ConsoleInteraction console(waitUntil);
    moravel::JournalingInteraction interaction(console, &journal);

    moravel::CommandFile file;
    std::vector<moravel::PlanAction> emptied;
    moravel::Recovery recovery;
    const moravel::PackageOpening opening =
        moravel::OpenPackage(packageFolder, platform::IsOperatingSystem64Bit(), file, emptied, interaction, &recovery);
    moravel::WriteRecovery(journal, recovery);
    switch (opening) {
    case moravel::PackageOpening::NoCommandFile:
    case moravel::PackageOpening::OperatingSystemIs32Bit: return Refuse(journal, "refused", platform::kExitRefused);
    case moravel::PackageOpening::ReadyWith32BitNotice:
        interaction.ShowMessage(moravel::kTextPackageIs32Bit, moravel::MessageKind::Information);
        break;
    case moravel::PackageOpening::Ready: break;
    }

    std::string targetFolder = target.value_or("");
    if (!target && !file.installKeyPath.empty()) {
        moravel::ReadRememberedFolder(file.installKeyPath, targetFolder);
    }
    if (targetFolder.empty()) {
        platform::WriteConsoleText("no target folder: give " + platform::SwitchSpelling("dir") + "=FOLDER\n");
        journal.Line("no target folder");
        return Refuse(journal, "no target", platform::kExitBadUsage);
    }
    int exitCode = platform::kExitFailed;
    // StartUpgrade records the run (and its refusals) in the journal begun above.
    if (!moravel::StartUpgrade(packageFolder, file, targetFolder, emptied, console, exitCode, &journal)) {
        journal.Target(targetFolder);
        return Refuse(journal, "refused", platform::kExitRefused);
    }
    return exitCode;
}

}  // namespace

int RunSilentCommand(const platform::CommandLineChoice& command) {
    const SilentRequest request{command.Value("dir"), command.Value("log").value_or(""), command.Count("wait")};
    // A very long wait is as long as an int holds.
    const int waitSeconds = static_cast<int>(std::min<unsigned>(request.waitSeconds.value_or(0), INT_MAX));
    // One wait for both: for another Moravel to end, then for other programs to let files go.
    const auto waitUntil = ConsoleInteraction::Clock::now() + std::chrono::seconds(waitSeconds);
    return TakeRunLock(waitSeconds) ? RunSilently(request, waitUntil) : RefuseBusy(request.logFile);
}
