#include "merge_command.h"

#include <memory>
#include <vector>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/exit_code.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "tesslin/merge_programs.h"
#include "tesslin/merge_report.h"
#include "tesslin/output_path.h"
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

// What the merge says goes to the console it was started from, or its redirected output; only
// without one (a Windows program started from the desktop) into a message box.
void Say(const std::string& utf8, ui::MessageIcon icon = ui::MessageIcon::None) {
    if (!platform::WriteConsoleText(utf8 + "\n")) ui::ShowMessage(utf8, icon);
}

int Refuse(const char* text, const std::string& path, int exitCode) {
    Say(std::string(text) + (path.empty() ? "" : "\n" + platform::AnsiToUtf8(path)), ui::MessageIcon::Error);
    return exitCode;
}

// One line per difference, the program named as its file name writes its number: "O0010: 3 行".
std::string DifferenceLines(const std::vector<tesslin::ProgramDifference>& differences) {
    std::string text;
    for (const tesslin::ProgramDifference& difference : differences) {
        using Kind = tesslin::ProgramDifference::Kind;
        const std::string name = difference.kind == Kind::Outside ? std::string(kTextMergedOutside)
                                                                  : tesslin::ProgramNamePart(difference.number).substr(1);
        text += "\n" + name + ": ";
        switch (difference.kind) {
        case Kind::Edited:
        case Kind::Outside: text += std::to_string(difference.lines) + kTextMergedLines; break;
        case Kind::Added: text += kTextMergedAdded; break;
        case Kind::Missing: text += kTextMergedMissing; break;
        }
    }
    return text;
}

// Writes the merged text into a file of its own beside the merged file's name, and compares it
// with the original on the way. Only a whole file is renamed to that name, so a merge that is
// stopped (killed, a full disk, a size limit) leaves no merged file cut short.
class MergedFileWriter : public tesslin::MergeSink {
public:
    MergedFileWriter(const std::string& path, const std::string& originalPath)
        : path_(path), partPath_(path + ".new"), original_(originalPath) {
        // A part left by a merge that was killed is of no use; a link there goes, not its target.
        // A dangling link at the name itself names no existing file, but is no place to write either.
        if (!tesslin::CheckOutputName(path).WritesThrough() && !platform::PathExists(path)) {
            platform::Unlink(partPath_);
            opened_ = file_.OpenForWrite(partPath_);
        }
    }
    ~MergedFileWriter() override {
        if (opened_ && !renamed_) {
            file_.Close();
            platform::Unlink(partPath_);
        }
    }
    bool Take(std::string_view text, const std::string& path, bool program, bool begins) override {
        original_.Take(text, path, program, begins);
        return file_.WriteText(text);
    }
    bool Opened() const { return opened_; }
    // Flushed to the disk, closed and renamed into place; false (and the part removed) on failure.
    bool Finish() {
        const bool flushed = file_.FlushText();
        if (!file_.Close() || !flushed || !platform::ReplaceFile(partPath_, path_)) return false;
        renamed_ = true;
        return true;
    }
    // Whether the original lies beside the merged file, and whether it equals it.
    bool HasOriginal() const { return original_.Opened(); }
    bool EqualsOriginal() { return original_.Finish().empty(); }

private:
    std::string path_;
    std::string partPath_;
    platform::TextFile file_;
    tesslin::InputComparison original_;
    bool opened_ = false;
    bool renamed_ = false;
};

}  // namespace

int RunMergeCommand(const std::string& commandLine, tesslin::SplitSettings settings) {
    const std::string remainderPath = NamedFile(commandLine);
    settings.inputPath = remainderPath.empty() ? std::string() : tesslin::InputPathOfRemainder(remainderPath);
    if (settings.inputPath.empty()) return Refuse(kTextMergeUsage, remainderPath, platform::kExitBadUsage);

    const std::string mergedPath = tesslin::FreeMergedPath(settings.inputPath);
    if (mergedPath.empty()) return Refuse(kTextWriteFailed, settings.inputPath, platform::kExitFailed);
    auto writer = std::make_unique<MergedFileWriter>(mergedPath, settings.inputPath);
    if (!writer->Opened()) return Refuse(kTextWriteFailed, mergedPath, platform::kExitFailed);
    const tesslin::MergeProblem problem = tesslin::MergePrograms(settings, *writer);
    // After a problem found on the way, or a failed write, the writer leaves nothing behind.
    const bool written = problem.kind == tesslin::MergeProblem::Kind::None && writer->Finish();
    const bool hasOriginal = written && writer->HasOriginal();
    const bool equal = hasOriginal && writer->EqualsOriginal();
    writer.reset();  // lets go of the original, which the report reads again
    switch (problem.kind) {
    case tesslin::MergeProblem::Kind::None: break;
    case tesslin::MergeProblem::Kind::MissingFile: return Refuse(kTextMergeMissing, problem.path, platform::kExitFailed);
    case tesslin::MergeProblem::Kind::FramingEdited: return Refuse(kTextMergeEdited, problem.path, platform::kExitFailed);
    case tesslin::MergeProblem::Kind::Ambiguous: return Refuse(kTextMergeAmbiguous, problem.path, platform::kExitFailed);
    case tesslin::MergeProblem::Kind::Stopped: return Refuse(kTextWriteFailed, mergedPath, platform::kExitFailed);
    }
    if (!written) return Refuse(kTextWriteFailed, mergedPath, platform::kExitFailed);

    std::string text = std::string(kTextMerged) + "\n" + platform::AnsiToUtf8(mergedPath);
    if (hasOriginal) {
        if (equal) {
            text += std::string("\n") + kTextMergedSame;
        } else {
            text += std::string("\n") + kTextMergedDiffers;
            std::vector<tesslin::ProgramDifference> differences;
            if (tesslin::CompareFilesByProgram(settings, mergedPath, settings.inputPath, differences)) {
                text += DifferenceLines(differences);
            }
        }
    }
    Say(text);
    return platform::kExitDone;
}
