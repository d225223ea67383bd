#include "merge_command.h"

#include "platform/command_line.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "tesslin/merge_programs.h"
#include "tesslin_texts.h"
#include "ui/app.h"
#include "ui/common_dialogs.h"

namespace {

constexpr const char* kBlanks = " \t";

std::string FirstWord(const std::string& commandLine) {
    const std::size_t start = commandLine.find_first_not_of(kBlanks);
    if (start == std::string::npos) return {};
    return commandLine.substr(start, commandLine.find_first_of(kBlanks, start) - start);
}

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

}  // namespace

bool IsMergeCommand(const std::string& commandLine) {
    return platform::ParseSwitch(FirstWord(commandLine), {"merge"}).has_value();
}

int RunMergeCommand(const std::string& commandLine, tesslin::SplitSettings settings) {
    const std::string remainderPath = NamedFile(commandLine);
    settings.inputPath = remainderPath.empty() ? std::string() : tesslin::InputPathOfRemainder(remainderPath);
    if (settings.inputPath.empty()) return Refuse(kTextMergeUsage, remainderPath, ui::kExitBadUsage);

    tesslin::MergedText merged;
    const tesslin::MergeProblem problem = tesslin::MergePrograms(settings, merged);
    switch (problem.kind) {
    case tesslin::MergeProblem::Kind::None: break;
    case tesslin::MergeProblem::Kind::MissingFile: return Refuse(kTextMergeMissing, problem.path, ui::kExitFailed);
    case tesslin::MergeProblem::Kind::FramingEdited: return Refuse(kTextMergeEdited, problem.path, ui::kExitFailed);
    case tesslin::MergeProblem::Kind::Ambiguous: return Refuse(kTextMergeAmbiguous, problem.path, ui::kExitFailed);
    }

    const std::string mergedPath = tesslin::FreeMergedPath(settings.inputPath);
    if (mergedPath.empty() || !tesslin::WriteMerged(merged, mergedPath)) {
        return Refuse(kTextWriteFailed, mergedPath.empty() ? settings.inputPath : mergedPath, ui::kExitFailed);
    }
    std::string text = std::string(kTextMerged) + "\n" + platform::AnsiToUtf8(mergedPath);
    std::string original;
    if (tesslin::ReadWholeText(settings.inputPath, original)) {
        text += "\n";
        text += tesslin::FirstDifference(merged, original).empty() ? kTextMergedSame : kTextMergedDiffers;
    }
    ui::ShowMessage(text);
    return ui::kExitDone;
}
