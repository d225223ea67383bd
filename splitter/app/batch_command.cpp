/*
 * Splits a list of files one after another without a dialog and adds the results up in one Totals.
 * RunBatchCommand loads the settings once, turns the words into files and hands them to
 * SplitOneFile, which gives the engine a copy of the settings and a fresh BatchInteraction. The
 * engine reports through that object, and its fields are read after SplitPrograms returns, to
 * print the file's line or choose the failure text. A failed file raises a count and the loop goes
 * on.
 */
#include "batch_command.h"

#include <cstdint>
#include <vector>

#include "batch_inputs.h"
#include "console_lines.h"
#include "platform/encoding.h"
#include "platform/exit_code.h"
#include "platform/text_file.h"
#include "tesslin/engine.h"
#include "tesslin_texts.h"
#include "ui/app.h"

namespace {

// The split's moments with the user, answered without asking anyone.
class BatchInteraction : public tesslin::SplitInteraction {
public:
    // Offers no other file: the flag later selects the "cannot open" text.
    bool PickInputFile(std::string&) override {
        inputMissing = true;
        return false;
    }
    // Empties the list until Pop gives null. The popped texts must be freed here, and their number
    // is the file's program count.
    void ShowFileList(tesslin::CFifo& fileList) override {
        while (void* text = fileList.Pop()) {
            ++programs;
            tesslin::FreePathText(text);
        }
    }
    void ReportWarnings(const std::vector<std::string>& found) override { warnings = found; }
    void ReportWriteFailure(const std::string& path) override { failedPath = path; }
    void ReportProofFailure(const std::string& path) override { unprovenPath = path; }

    bool inputMissing = false;
    long programs = 0;
    std::string failedPath;
    std::string unprovenPath;
    std::vector<std::string> warnings;
};

// `files` counts every attempt; programs, bytes and warnings grow only when a split succeeds.
struct Totals {
    long files = 0;
    long failed = 0;
    long programs = 0;
    std::uint64_t bytes = 0;
    long warnings = 0;
};

// Splits one file and prints its line; false when it failed.
bool SplitOneFile(const tesslin::SplitSettings& saved, const std::string& path, Totals& totals) {
    ++totals.files;
    std::uint64_t bytes = 0;
    {
        // The inner block ends this object's life before the split opens the same path. If the
        // file cannot be opened, the size stays 0.
        platform::TextFile input;
        if (input.OpenForRead(path)) input.StoredSize(bytes);
    }
    tesslin::SplitSettings settings = saved;
    settings.inputPath = path;
    BatchInteraction interaction;
    if (tesslin::SplitPrograms(settings, interaction)) {
        totals.programs += interaction.programs;
        totals.bytes += bytes;
        PrintLine(path + ": " + std::to_string(interaction.programs) + " programs, " + std::to_string(bytes) +
              " bytes, remainder " + FileNameOf(tesslin::OutputPath(path, std::string(tesslin::kRemainderNamePart))));
        for (const std::string& warning : interaction.warnings) PrintLine("warning: " + warning);
        totals.warnings += static_cast<long>(interaction.warnings.size());
        return true;
    }
    ++totals.failed;
    // The order matters: the last branch takes whatever the first two did not claim as a write
    // failure.
    if (interaction.inputMissing) {
        PrintLine(path + ": " + platform::Utf8ToAnsi(kTextCannotOpen));
    } else if (!interaction.unprovenPath.empty()) {
        PrintLine(path + ": " + platform::Utf8ToAnsi(kTextProofFailed) + " " + interaction.unprovenPath);
    } else {
        PrintLine(path + ": " + platform::Utf8ToAnsi(kTextWriteFailed) + " " + interaction.failedPath);
    }
    return false;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& words, const std::string& settingsPath) {
    tesslin::SplitSettings settings;
    if (!tesslin::LoadSettings(settings, settingsPath)) tesslin::ApplyDefaultSettings(settings);
    const BatchInputs inputs = CollectBatchInputs(words);
    Totals totals;
    // The result can be ignored because failures are already counted in `totals`.
    for (const std::string& file : inputs.files) SplitOneFile(settings, file, totals);
    PrintLine("total: " + std::to_string(totals.files) + " files, " + std::to_string(totals.files - totals.failed) +
          " split, " + std::to_string(totals.failed) + " failed, " + std::to_string(totals.programs) + " programs, " +
          std::to_string(totals.bytes) + " bytes" +
          (totals.warnings == 0 ? "" : ", " + std::to_string(totals.warnings) + " warnings") +
          (inputs.skipped == 0 ? "" : ", " + std::to_string(inputs.skipped) + " skipped"));
    // An empty file list has no failures, so it counts as done.
    return totals.failed == 0 ? platform::kExitDone : platform::kExitFailed;
}
