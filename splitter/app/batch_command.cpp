#include "batch_command.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "tesslin/engine.h"
#include "tesslin_texts.h"
#include "ui/app.h"

namespace {

// The split's moments with the user, answered without asking anyone.
class BatchInteraction : public tesslin::SplitInteraction {
public:
    bool PickInputFile(std::string&) override {
        inputMissing = true;
        return false;
    }
    void ShowFileList(tesslin::CFifo& fileList) override {
        while (void* text = fileList.Pop()) {
            ++programs;
            tesslin::FreePathText(text);
        }
    }
    void ReportWriteFailure(const std::string& path) override { failedPath = path; }

    bool inputMissing = false;
    long programs = 0;
    std::string failedPath;
};

bool HasWildcard(std::string_view word) { return word.find_first_of("*?") != std::string_view::npos; }

// The files a word names: itself, or where it is a pattern that names no file, the files that
// match it in name order. A pattern without matches stays as it is and fails to open.
std::vector<std::string> FilesNamedBy(const std::string& word) {
    if (!HasWildcard(word) || platform::PathExists(word)) return {word};
    const std::size_t separator = platform::LastSeparatorPosition(word);
    const std::string folder = separator == std::string::npos ? std::string() : word.substr(0, separator + 1);
    std::vector<std::string> names;
    platform::FileFinder finder;
    platform::FindEntry entry;
    for (bool found = finder.First(word, entry); found; found = finder.Next(entry)) {
        if (!entry.isDirectory) names.push_back(entry.name);
    }
    if (names.empty()) return {word};
    std::sort(names.begin(), names.end());
    for (std::string& name : names) name = folder + name;
    return names;
}

std::string NameOf(const std::string& path) {
    const std::size_t separator = platform::LastSeparatorPosition(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

void Print(const std::string& ansi) { platform::WriteConsoleText(platform::AnsiToUtf8(ansi) + "\n"); }

struct Totals {
    long files = 0;
    long failed = 0;
    long programs = 0;
    std::uint64_t bytes = 0;
};

// Splits one file and prints its line; false when it failed.
bool SplitOneFile(const tesslin::SplitSettings& saved, const std::string& path, Totals& totals) {
    ++totals.files;
    std::uint64_t bytes = 0;
    {
        platform::TextFile input;
        if (input.OpenForRead(path)) input.StoredSize(bytes);
    }
    tesslin::SplitSettings settings = saved;
    settings.inputPath = path;
    BatchInteraction interaction;
    if (tesslin::SplitPrograms(settings, interaction)) {
        totals.programs += interaction.programs;
        totals.bytes += bytes;
        Print(path + ": " + std::to_string(interaction.programs) + " programs, " + std::to_string(bytes) +
              " bytes, remainder " + NameOf(tesslin::OutputPath(path, "_etc")));
        return true;
    }
    ++totals.failed;
    if (interaction.inputMissing) {
        Print(path + ": " + platform::Utf8ToAnsi(kTextCannotOpen));
    } else {
        Print(path + ": " + platform::Utf8ToAnsi(kTextWriteFailed) + " " + interaction.failedPath);
    }
    return false;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& words, const std::string& settingsPath) {
    std::vector<std::string> files;
    for (const std::string& word : words) {
        for (std::string& file : FilesNamedBy(word)) files.push_back(std::move(file));
    }

    tesslin::SplitSettings settings;
    if (!tesslin::LoadSettings(settings, settingsPath)) tesslin::ApplyDefaultSettings(settings);
    Totals totals;
    for (const std::string& file : files) SplitOneFile(settings, file, totals);
    Print("total: " + std::to_string(totals.files) + " files, " + std::to_string(totals.files - totals.failed) +
          " split, " + std::to_string(totals.failed) + " failed, " + std::to_string(totals.programs) + " programs, " +
          std::to_string(totals.bytes) + " bytes");
    return totals.failed == 0 ? ui::kExitDone : ui::kExitFailed;
}
