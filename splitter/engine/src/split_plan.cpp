#include "tesslin/split_plan.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "line_head.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/text_digest.h"
#include "platform/text_file.h"
#include "program_comment.h"
#include "tesslin/output_path.h"
#include "tesslin/split_programs.h"
#include "text_finder.h"

namespace tesslin {

namespace {

constexpr std::size_t kReadBlock = 256 * 1024;

// The input's lines as text mode reads them, each with its LF where it has one.
class LineSource {
public:
    explicit LineSource(platform::TextFile& file) : file_(file), block_(new char[kReadBlock]) {}

    bool Next(std::string_view& line) {
        for (;;) {
            if (pos_ < end_) {
                const char* start = block_.get() + pos_;
                const void* lineEnd = std::memchr(start, '\n', end_ - pos_);
                if (lineEnd != nullptr) {
                    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1;
                    pos_ += n;
                    if (carry_.empty()) {
                        line = std::string_view(start, n);
                        return true;
                    }
                    carry_.append(start, n);
                    return TakeCarry(line);
                }
                carry_.append(start, end_ - pos_);  // a line that goes on in the next block
                pos_ = end_;
            }
            if (eof_) return !carry_.empty() && TakeCarry(line);
            pos_ = 0;
            ++refills_;
            end_ = file_.ReadText(block_.get(), kReadBlock);
            eof_ = end_ == 0;
        }
    }

    // The unread text of the current block, when the next line starts in it.
    bool AtLineStartInBlock() const { return carry_.empty() && pos_ < end_; }
    const char* Block() const { return block_.get(); }
    std::size_t Pos() const { return pos_; }
    std::size_t End() const { return end_; }
    void SkipTo(std::size_t pos) { pos_ = pos; }  // a line start within the block
    std::uint64_t Refills() const { return refills_; }

private:
    bool TakeCarry(std::string_view& line) {
        held_.swap(carry_);
        carry_.clear();
        line = held_;
        return true;
    }

    platform::TextFile& file_;
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t refills_ = 0;
    std::string carry_;
    std::string held_;
};

// What one output receives, counted as it lands on disk (every LF as CR LF). Only the list needs
// the counts: for a split's own first pass a tally stays idle, so that pass costs little more
// than reading the input.
class Tally {
public:
    explicit Tally(bool counting)
        : counting_(counting), digest_(counting ? std::make_unique<platform::TextDigest>() : nullptr) {}

    void Add(std::string_view text) {
        if (!counting_ || text.empty()) return;
        const auto lineEnds = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        bytes_ += text.size() + lineEnds;
        lineEnds_ += lineEnds;
        openLine_ = text.back() != '\n';
        if (!digest_) return;
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find('\n', from);
            if (at == std::string_view::npos) {
                digest_->Add(text.substr(from));
                return;
            }
            digest_->Add(text.substr(from, at - from));
            digest_->Add("\r\n");
            from = at + 1;
        }
    }

    void Fill(PlannedFile& file) const {
        file.lines = lineEnds_ + (openLine_ ? 1 : 0);
        file.bytes = bytes_;
        if (digest_) file.existing = Compare(file.path);
    }

private:
    PlannedFile::Existing Compare(const std::string& path) const {
        platform::FileStamp stamp;
        if (!platform::GetFileStamp(path, stamp)) return PlannedFile::Existing::New;
        if (stamp.isDirectory || stamp.size != bytes_) return PlannedFile::Existing::Differs;
        platform::TextFile file;
        if (!file.OpenForCheck(path)) return PlannedFile::Existing::Differs;
        platform::TextDigest existing;
        const std::unique_ptr<char[]> block(new char[kReadBlock]);
        while (const std::size_t got = file.ReadBytes(block.get(), kReadBlock)) existing.Add({block.get(), got});
        return existing.Finish() == digest_->Finish() ? PlannedFile::Existing::Same : PlannedFile::Existing::Differs;
    }

    bool counting_;
    std::unique_ptr<platform::TextDigest> digest_;
    std::uint64_t bytes_ = 0;
    std::uint64_t lineEnds_ = 0;
    bool openLine_ = false;
};

bool Contains(std::string_view line, const std::string& code) {
    return !code.empty() && line.find(code) != std::string_view::npos;
}

std::string_view TrimmedLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r\n") + 1 - first);
}

// A line the control executes: neither empty, nor a comment, nor a tape mark.
bool IsBlock(std::string_view line) {
    const std::string_view text = TrimmedLine(line);
    return !text.empty() && text.front() != '(' && text != "%";
}

// The comment of a program's first line, "(FACE TOP)"; an unclosed one runs to the line end.
std::string CommentOf(std::string_view line) {
    const std::string_view head = line.substr(0, std::min(line.size(), kLineHeadSize));
    const std::size_t open = head.find('(');
    if (open == std::string_view::npos) return {};
    const std::size_t close = head.find(')', open);
    return std::string(close == std::string_view::npos ? TrimmedLine(head.substr(open))
                                                       : head.substr(open, close + 1 - open));
}

std::string NameOf(const std::string& path) {
    const std::size_t separator = platform::LastSeparatorPosition(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Inside a program, where only a code or a program start matters, the lines before the next
// place either may occur are passed over whole, with the split's own searches.
class ProgramLineSkipper {
public:
    ProgramLineSkipper(const SplitSettings& settings, char address) : addressFinder_(address, true) {
        codeFinders_[0].Add(settings.returnCode);
        CodeFinder& group =
            settings.endCode.front() == settings.returnCode.front() ? codeFinders_[0] : codeFinders_[1];
        group.Add(settings.endCode);
    }

    void Skip(LineSource& lines) {
        if (!lines.AtLineStartInBlock()) return;
        if (lines.Refills() != refills_) {
            refills_ = lines.Refills();
            for (CodeFinder& finder : codeFinders_) finder.Forget();
            addressFinder_.Forget();
        }
        const char* text = lines.Block();
        const std::size_t from = lines.Pos();
        std::size_t stop = std::min(lines.End(), addressFinder_.Next(text, from, lines.End()));
        for (CodeFinder& finder : codeFinders_) {
            if (!finder.Empty()) stop = std::min(stop, finder.Next(text, from, lines.End()));
        }
        const std::size_t lastLineEnd = std::string_view(text + from, stop - from).rfind('\n');
        if (lastLineEnd != std::string_view::npos) lines.SkipTo(from + lastLineEnd + 1);
    }

private:
    CodeFinder codeFinders_[2];
    ByteFinder addressFinder_;
    std::uint64_t refills_ = 0;
};

struct ProgramOutput {
    PlannedFile file;
    Tally tally;
    int count = 0;
};

}  // namespace

std::string ProgramLabel(int number) { return ProgramNamePart(number).substr(1); }

std::string OutputHazard::Text() const {
    switch (kind) {
    case Kind::None: break;
    case Kind::Link: return "is a link";
    case Kind::Folder: return "is a folder";
    case Kind::SharedFile: return "has " + std::to_string(links) + " hard links";
    }
    return {};
}

OutputHazard CheckOutputName(const std::string& path) {
    if (platform::IsLink(path)) return {OutputHazard::Kind::Link};
    if (platform::IsDirectory(path)) return {OutputHazard::Kind::Folder};
    std::uint64_t links = 0;
    if (platform::GetHardLinkCount(path, links) && links > 1) return {OutputHazard::Kind::SharedFile, links};
    return {};
}

bool PlanSplit(const SplitSettings& settings, SplitPlan& plan, PlanDetail detail) {
    plan = SplitPlan();
    platform::TextFile input;
    if (!input.OpenForRead(settings.inputPath)) return false;
    const bool compare = detail == PlanDetail::CompareExisting;
    const char address = settings.programAddress.empty() ? '\0' : settings.programAddress.front();
    // As the split: a lead byte is never a blank or a tab, and a line end counts as none.
    const bool startsPossible = address != ' ' && address != '\t' && address != '\n';
    const bool everyLineEnds = settings.returnCode.empty() || settings.endCode.empty();

    std::vector<ProgramOutput> programs;
    std::map<int, std::size_t> indexOf;
    Tally remainder(compare);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t open = kNone;
    // The last program ended at the return code; blocks after it that no program takes are lost
    // to the machine.
    std::size_t endedAtReturn = kNone;
    std::uint64_t blocksAfter = 0;
    const auto closeReturnWatch = [&] {
        if (endedAtReturn != kNone && blocksAfter > 0) {
            plan.warnings.push_back(ProgramLabel(programs[endedAtReturn].file.number) + " ends at " +
                                    settings.returnCode + " and " + Counted(blocksAfter, "block", "blocks") +
                                    (blocksAfter == 1 ? " after it goes" : " after it go") +
                                    " to the remainder file");
        }
        endedAtReturn = kNone;
        blocksAfter = 0;
    };

    LineSource lines(input);
    std::optional<ProgramLineSkipper> skipper;
    if (!compare && !everyLineEnds && startsPossible && address != '\0') skipper.emplace(settings, address);
    std::string_view line;
    for (;;) {
        if (skipper && open != kNone) skipper->Skip(lines);
        if (!lines.Next(line)) break;
        const std::string_view head = line.substr(0, std::min(line.size(), kLineHeadSize));
        if (startsPossible && LeadByte(head) == address) {
            closeReturnWatch();
            const int number = ProgramNumber(head, address);
            if (open != kNone) programs[open].tally.Add(settings.textAfter);
            const auto [at, fresh] = indexOf.emplace(number, programs.size());
            if (fresh) {
                ProgramOutput& program = programs.emplace_back(ProgramOutput{{}, Tally(compare), 0});
                program.file.path = OutputPath(settings.inputPath, ProgramNamePart(number));
                program.file.number = number;
                program.file.name = CommentOf(line);
            }
            open = at->second;
            ++programs[open].count;
            ++plan.programCount;
            programs[open].tally.Add(settings.textBefore);
            remainder.Add(ProgramComment(number));
        }
        if (open == kNone) {
            if (line.front() == '\n') continue;  // the split drops empty lines outside programs
            remainder.Add(line);
            if (endedAtReturn != kNone && IsBlock(line)) ++blocksAfter;
            continue;
        }
        programs[open].tally.Add(line);
        if (everyLineEnds || LineEndsProgram(settings, line)) {
            programs[open].tally.Add(settings.textAfter);
            if (Contains(line, settings.returnCode) && !Contains(line, settings.endCode)) endedAtReturn = open;
            open = kNone;
        }
    }
    closeReturnWatch();

    for (const ProgramOutput& program : programs) {
        if (program.count > 1) {
            plan.warnings.push_back(ProgramLabel(program.file.number) + " appears " + std::to_string(program.count) +
                                    " times; its programs are appended into one file");
        }
    }
    if (plan.programCount == 0) {
        plan.warnings.push_back(startsPossible && address != '\0'
                                    ? std::string("no program found: no line starts with ") + address
                                    : std::string("no program found: no line starts with the program address"));
    }
    for (ProgramOutput& program : programs) {
        program.tally.Fill(program.file);
        if (const std::string reason = CheckOutputName(program.file.path).Text(); !reason.empty()) {
            plan.warnings.push_back(ProgramLabel(program.file.number) + ": " + NameOf(program.file.path) + " " +
                                    reason + "; the split will not write it");
        }
        plan.programs.push_back(std::move(program.file));
    }
    plan.remainder.path = OutputPath(settings.inputPath, std::string(kRemainderNamePart));
    plan.remainder.remainder = true;
    remainder.Fill(plan.remainder);
    if (const std::string reason = CheckOutputName(plan.remainder.path).Text(); !reason.empty()) {
        plan.warnings.push_back("remainder file " + NameOf(plan.remainder.path) + " " + reason +
                                "; the split will not write it");
    }
    return true;
}

}  // namespace tesslin
