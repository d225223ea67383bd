#include "silent_command.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <optional>

#include "journal.h"
#include "journal_place.h"
#include "journal_results.h"
#include "module_folder.h"
#include "moravel_texts.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "registry_entries.h"
#include "run_lock.h"
#include "upgrade_run.h"

namespace {

// Messages become console lines; there is nobody to wait for. Every line of an error says so, so
// that a filter on "error: " keeps the files and the journal's path that follow the first.
class ConsoleInteraction : public moravel::UpgradeInteraction {
public:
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
    if (const std::string folder = moravel::DefaultJournalFolder(); logFile.empty() && moravel::CreateFolderPath(folder)) {
        path = moravel::NewJournalPath(folder, std::time(nullptr), "-busy");
    }
    moravel::Journal journal(path);
    if (!path.empty()) journal.Begin(moravel::ModuleFolder());
    moravel::JournalingInteraction interaction(console, journal.Begun() ? &journal : nullptr);
    interaction.ShowMessage(moravel::kTextAnotherRun, moravel::MessageKind::Error);
    return Refuse(journal, "busy", moravel::kExitBusy);
}

// "/wait=SECONDS": a non-negative whole number; a very long wait is as long as an int holds.
bool ParseSeconds(const std::string& text, int& seconds) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    long long value = 0;
    for (const char digit : text) value = std::min<long long>(value * 10 + (digit - '0'), INT_MAX);
    seconds = static_cast<int>(value);
    return true;
}

int RunSilently(const std::optional<std::string>& target, const std::string& logFile) {
    const std::string packageFolder = moravel::ModuleFolder();
    moravel::Journal journal(logFile);
    if (!journal.Begin(packageFolder)) {
        // The upgrade goes on all the same: the journal is a record, not a condition.
        platform::WriteConsoleText("the journal cannot be written" +
                                   (journal.Path().empty() ? std::string() : ": " + platform::AnsiToUtf8(journal.Path())) +
                                   "\n");
    }
    ConsoleInteraction console;
    moravel::JournalingInteraction interaction(console, &journal);

    moravel::CommandFile file;
    int failuresAtStart = 0;
    moravel::Recovery recovery;
    const moravel::PackageOpening opening =
        moravel::OpenPackage(packageFolder, platform::IsOperatingSystem64Bit(), file, failuresAtStart, interaction, &recovery);
    moravel::WriteRecovery(journal, recovery);
    switch (opening) {
    case moravel::PackageOpening::NoCommandFile:
    case moravel::PackageOpening::OperatingSystemIs32Bit: return Refuse(journal, "refused", moravel::kExitRefused);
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
        platform::WriteConsoleText("no target folder: give /dir=FOLDER\n");
        journal.Line("no target folder");
        return Refuse(journal, "no target", moravel::kExitBadUsage);
    }
    int exitCode = moravel::kExitFailed;
    // StartUpgrade records the run (and its refusals) in the journal begun above.
    if (!moravel::StartUpgrade(packageFolder, file, targetFolder, failuresAtStart, console, exitCode, &journal)) {
        journal.Target(targetFolder);
        return Refuse(journal, "refused", moravel::kExitRefused);
    }
    return exitCode;
}

}  // namespace

std::string JournalFileSwitch(const std::string& commandLine) {
    std::string file;
    for (const std::string& word : platform::SplitCommandLine(commandLine)) {
        if (const auto found = platform::ParseSwitch(word, {"log"})) file = found->value;
    }
    return file;
}

bool RunSilentCommand(const std::string& commandLine, int& exitCode) {
    bool asked = false;
    bool bad = false;
    std::optional<std::string> target;
    std::string logFile;
    int waitSeconds = 0;
    for (const std::string& word : platform::SplitCommandLine(commandLine)) {
        const auto found = platform::ParseSwitch(word, {"silent", "dir", "log", "wait"});
        if (!found) {
            bad = true;
        } else if (found->name == "silent") {
            asked = true;
        } else if (found->name == "wait") {
            bad = bad || !ParseSeconds(found->value, waitSeconds);
        } else if (found->name == "dir") {
            target = found->value;
            bad = bad || found->value.empty();
        } else {
            logFile = found->value;
            bad = bad || found->value.empty();
        }
    }
    if (!asked) {
        return false;
    }
    if (bad) {
        platform::WriteConsoleText("usage: /silent [/dir=FOLDER] [/log=FILE] [/wait=SECONDS]\n");
        exitCode = moravel::kExitBadUsage;
        return true;
    }
    exitCode = TakeRunLock(waitSeconds) ? RunSilently(target, logFile) : RefuseBusy(logFile);
    return true;
}
