#include "merge_command.h"

#include "platform/command_line.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "tesslin/merge_programs.h"
#include "tesslin/split_plan.h"
#include "tesslin_texts.h"
#include "ui/app.h"
#include "ui/common_dialogs.h"

namespace {

constexpr const char* kBlanks = " \t";

// The file after the switch: the rest of the line, so that blanks inside a path need no quotes;
// quotes around it are taken off.
std::string NamedFile(const std::string& commandLine) {
    const std::size_t start = commandLine.find_first_not_of(kBlanks);
    const std::size_t afterSwitch = commandLine.find_first_of(kBlanks, start);
    if (afterSwitch == std::string::npos) return {};
    const std::size_t first = commandLine.find_first_not_of(kBlanks, afterSwitch);
    if (first == std::string::npos) return {};
    const std::string rest = commandLine.substr(first, commandLine.find_last_not_of(kBlanks) + 1 - first);
    if (rest.front() != '"') return rest;
    const std::vector<std::string> words = platform::SplitCommandLine(rest);
    return words.size() == 1 ? words.front() : std::string();
}

int Refuse(const char* text, const std::string& path, int exitCode) {
    ui::ShowMessage(std::string(text) + (path.empty() ? "" : "\n" + platform::AnsiToUtf8(path)), ui::MessageIcon::Error);
    return exitCode;
}

// Writes the merged text into the new file and compares it with the original on the way.
class MergedFileWriter : public tesslin::MergeSink {
public:
    MergedFileWriter(const std::string& path, const std::string& originalPath) : original_(originalPath) {
        // A dangling link names no existing file, but a write would go through it.
        opened_ = !tesslin::CheckOutputName(path).WritesThrough() && !platform::PathExists(path) &&
                  file_.OpenForWrite(path);
    }
    bool Take(std::string_view text, const std::string& path, bool program, bool begins) override {
        original_.Take(text, path, program, begins);
        return file_.WriteText(text);
    }
    bool Opened() const { return opened_; }
    bool Close() { return file_.Close(); }
    // Whether the original lies beside the merged file, and whether it equals it.
    bool HasOriginal() const { return original_.Opened(); }
    bool EqualsOriginal() { return original_.Finish().empty(); }

private:
    platform::TextFile file_;
    tesslin::InputComparison original_;
    bool opened_ = false;
};

}  // namespace

int RunMergeCommand(const std::string& commandLine, tesslin::SplitSettings settings) {
    const std::string remainderPath = NamedFile(commandLine);
    settings.inputPath = remainderPath.empty() ? std::string() : tesslin::InputPathOfRemainder(remainderPath);
    if (settings.inputPath.empty()) return Refuse(kTextMergeUsage, remainderPath, ui::kExitBadUsage);

    const std::string mergedPath = tesslin::FreeMergedPath(settings.inputPath);
    if (mergedPath.empty()) return Refuse(kTextWriteFailed, settings.inputPath, ui::kExitFailed);
    MergedFileWriter writer(mergedPath, settings.inputPath);
    if (!writer.Opened()) return Refuse(kTextWriteFailed, mergedPath, ui::kExitFailed);
    const tesslin::MergeProblem problem = tesslin::MergePrograms(settings, writer);
    const bool written = writer.Close();
    // A problem found on the way, or a failed write, leaves a part behind: that goes again.
    if (problem.kind != tesslin::MergeProblem::Kind::None || !written) platform::Unlink(mergedPath);
    switch (problem.kind) {
    case tesslin::MergeProblem::Kind::None: break;
    case tesslin::MergeProblem::Kind::MissingFile: return Refuse(kTextMergeMissing, problem.path, ui::kExitFailed);
    case tesslin::MergeProblem::Kind::FramingEdited: return Refuse(kTextMergeEdited, problem.path, ui::kExitFailed);
    case tesslin::MergeProblem::Kind::Ambiguous: return Refuse(kTextMergeAmbiguous, problem.path, ui::kExitFailed);
    case tesslin::MergeProblem::Kind::Stopped: return Refuse(kTextWriteFailed, mergedPath, ui::kExitFailed);
    }
    if (!written) return Refuse(kTextWriteFailed, mergedPath, ui::kExitFailed);

    std::string text = std::string(kTextMerged) + "\n" + platform::AnsiToUtf8(mergedPath);
    if (writer.HasOriginal()) text += std::string("\n") + (writer.EqualsOriginal() ? kTextMergedSame : kTextMergedDiffers);
    ui::ShowMessage(text);
    return ui::kExitDone;
}
