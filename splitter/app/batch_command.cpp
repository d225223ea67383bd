#include "batch_command.h"

#include <cstdint>
#include <vector>

#include "batch_inputs.h"
#include "platform/console.h"
#include "platform/encoding.h"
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
    void ReportProofFailure(const std::string& path) override { unprovenPath = path; }

    bool inputMissing = false;
    long programs = 0;
    std::string failedPath;
    std::string unprovenPath;
};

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
              " bytes, remainder " + NameOf(tesslin::OutputPath(path, std::string(tesslin::kRemainderNamePart))));
        return true;
    }
    ++totals.failed;
    if (interaction.inputMissing) {
        Print(path + ": " + platform::Utf8ToAnsi(kTextCannotOpen));
    } else if (!interaction.unprovenPath.empty()) {
        Print(path + ": " + platform::Utf8ToAnsi(kTextProofFailed) + " " + interaction.unprovenPath);
    } else {
        Print(path + ": " + platform::Utf8ToAnsi(kTextWriteFailed) + " " + interaction.failedPath);
    }
    return false;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& words, const std::string& settingsPath) {
    tesslin::SplitSettings settings;
    if (!tesslin::LoadSettings(settings, settingsPath)) tesslin::ApplyDefaultSettings(settings);
    const BatchInputs inputs = CollectBatchInputs(words);
    Totals totals;
    for (const std::string& file : inputs.files) SplitOneFile(settings, file, totals);
    Print("total: " + std::to_string(totals.files) + " files, " + std::to_string(totals.files - totals.failed) +
          " split, " + std::to_string(totals.failed) + " failed, " + std::to_string(totals.programs) + " programs, " +
          std::to_string(totals.bytes) + " bytes" +
          (inputs.skipped == 0 ? "" : ", " + std::to_string(inputs.skipped) + " skipped"));
    return totals.failed == 0 ? ui::kExitDone : ui::kExitFailed;
}
