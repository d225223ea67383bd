#include "tesslin/split_plan.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "line_head.h"
#include "platform/file_system.h"
#include "platform/entry_kind.h"
#include "platform/path.h"
#include "platform/text_digest.h"
#include "platform/text_file.h"
#include "program_comment.h"
#include "program_splitter.h"
#include "return_watch.h"
#include "tesslin/output_path.h"
#include "tesslin/split_programs.h"
#include "text_finder.h"

namespace tesslin {

namespace {

constexpr std::size_t kReadBlock = 256 * 1024;
constexpr char kCtrlZ = '\x1a';

// The input's lines, read as the split reads them, in memory bounded whatever the line length: a
// line's head (line_head.h) lies whole in the block when the line begins, and the rest of a long
// line comes in pieces, each searched with the few bytes of the line before it, so a code split
// by a refill is still found. With `asStored` the block holds the bytes as they lie in the file, up
// to a Ctrl-Z (the cheapest read: nothing is converted, and only the Ctrl-Z is looked for), so a
// line ends with a CR LF or a LF alone; the heads still come in text-mode form. Where nothing the
// split looks for holds a CR or LF, that text has its programs, codes and blocks where text mode
// has them.
class LineSource {
public:
    LineSource(platform::TextFile& file, std::size_t context, bool asStored)
        : file_(file),
          context_(context),
          asStored_(asStored),
          capacity_(std::max({kReadBlock, 2 * kLineHeadSize, 4 * context})),
          block_(new char[capacity_]) {}

    // At a line start: the next line's head, up to and with its line end; false at the end.
    bool BeginLine(std::string_view& head) {
        while (!eof_ && end_ - pos_ < kLineHeadSize + (asStored_ ? 1 : 0) && std::memchr(block_.get() + pos_, '\n', end_ - pos_) == nullptr) {
            Compact(0);
            Fill();
        }
        if (pos_ == end_) return false;
        inLine_ = true;
        lineBegin_ = pos_;
        head = TextLineHead(block_.get() + pos_, end_ - pos_, asStored_, headText_);
        return true;
    }

    // The next piece of the current line, up to and with its line end, as block positions
    // [from, to); a search for a code looks from `searchFrom`. False when the line is over.
    bool NextPiece(std::size_t& searchFrom, std::size_t& from, std::size_t& to) {
        if (!inLine_) return false;
        if (pos_ == end_) {
            if (!eof_) {
                Compact(std::min(context_, pos_ - lineBegin_));
                lineBegin_ = 0;
                Fill();
            }
            if (pos_ == end_) {
                inLine_ = false;
                return false;
            }
        }
        const void* lineEnd = std::memchr(block_.get() + pos_, '\n', end_ - pos_);
        searchFrom = pos_ - std::min(context_, pos_ - lineBegin_);
        from = pos_;
        to = lineEnd == nullptr ? end_ : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - block_.get()) + 1;
        pos_ = to;
        if (lineEnd != nullptr) inLine_ = false;
        return true;
    }

    // The rest of the current line, unread.
    void PassLine() {
        std::size_t searchFrom = 0, from = 0, to = 0;
        while (NextPiece(searchFrom, from, to)) {}
    }

    std::string_view Text(std::size_t from, std::size_t to) const { return {block_.get() + from, to - from}; }

    // The unread text of the block, when the next line starts in it.
    bool AtLineStartInBlock() const { return !inLine_ && pos_ < end_; }
    const char* Block() const { return block_.get(); }
    std::size_t Pos() const { return pos_; }
    std::size_t End() const { return end_; }
    void SkipTo(std::size_t pos) { pos_ = pos; }  // a line start within the block
    // Changes whenever the block's text moves or grows: searches that remember an answer forget it.
    std::uint64_t Generation() const { return generation_; }

private:
    // Moves [pos_ - keep, end_) to the front of the block.
    void Compact(std::size_t keep) {
        const std::size_t from = pos_ - keep;
        if (from > 0) std::memmove(block_.get(), block_.get() + from, end_ - from);
        end_ -= from;
        pos_ = keep;
        ++generation_;
    }

    void Fill() {
        while (end_ < capacity_) {
            const std::size_t got = asStored_ ? file_.ReadBytes(block_.get() + end_, capacity_ - end_)
                                              : file_.ReadText(block_.get() + end_, capacity_ - end_);
            if (got == 0) {
                eof_ = true;
                break;
            }
            if (asStored_) {
                // Text mode ends the text at a Ctrl-Z.
                if (const void* ctrlZ = std::memchr(block_.get() + end_, kCtrlZ, got)) {
                    end_ = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - block_.get());
                    eof_ = true;
                    break;
                }
            }
            end_ += got;
        }
        ++generation_;
    }

    platform::TextFile& file_;
    const std::size_t context_;
    const bool asStored_;
    const std::size_t capacity_;
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool inLine_ = false;
    std::size_t lineBegin_ = 0;
    std::uint64_t generation_ = 0;
    char headText_[kLineHeadSize];
};

// Which codes a line holds, found as the split finds them: the codes grouped by their first byte,
// and a line without any passed over by one search.
class CodeSearch {
public:
    explicit CodeSearch(const SplitSettings& settings)
        : returnCode_(settings.returnCode), endCode_(settings.endCode) {
        // Every line holds an empty code: then each line is looked at whole.
        if (returnCode_.empty() || endCode_.empty()) return;
        finders_[0].Add(returnCode_);
        (endCode_.front() == returnCode_.front() ? finders_[0] : finders_[1]).Add(endCode_);
    }

    // The first code that starts at `from` or after it in the block; kNotFound when none does.
    std::size_t Next(const LineSource& lines, std::size_t from) {
        if (lines.Generation() != generation_) {
            generation_ = lines.Generation();
            for (CodeFinder& finder : finders_) finder.Forget();
        }
        // Asked up to the block's end, so the remembered answer serves the lines after.
        std::size_t first = kNotFound;
        for (CodeFinder& finder : finders_) {
            if (!finder.Empty()) first = std::min(first, finder.Next(lines.Block(), from, lines.End()));
        }
        return first;
    }

    // Which codes [from, to) of a line holds, `from` with the line's bytes before a piece that a
    // code split by a refill starts in. A code never spans a line end, so one that starts in the
    // line lies in it.
    void Look(const LineSource& lines, std::size_t from, std::size_t to, bool& hasReturn, bool& hasEnd) {
        if (!finders_[0].Empty() && Next(lines, from) >= to) return;
        const std::string_view text = lines.Text(from, to);
        hasReturn = hasReturn || Holds(text, returnCode_);
        hasEnd = hasEnd || Holds(text, endCode_);
    }

private:
    static bool Holds(std::string_view text, const std::string& code) {
        return !code.empty() && text.find(code) != std::string_view::npos;
    }

    const std::string& returnCode_;
    const std::string& endCode_;
    CodeFinder finders_[2];
    std::uint64_t generation_ = static_cast<std::uint64_t>(-1);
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

std::string_view TrimmedLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r\n") + 1 - first);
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

// Where only a program start matters, the lines before the next that may be one are passed over
// whole, with the split's own search.
class LineSkipper {
public:
    explicit LineSkipper(char address) : addressFinder_(address, true) {}

    void Skip(LineSource& lines) {
        if (!lines.AtLineStartInBlock()) return;
        if (lines.Generation() != generation_) {
            generation_ = lines.Generation();
            addressFinder_.Forget();
        }
        const char* text = lines.Block();
        const std::size_t from = lines.Pos();
        const std::size_t stop = std::min(lines.End(), addressFinder_.Next(text, from, lines.End()));
        const std::size_t lastLineEnd = std::string_view(text + from, stop - from).rfind('\n');
        if (lastLineEnd != std::string_view::npos) lines.SkipTo(from + lastLineEnd + 1);
    }

private:
    ByteFinder addressFinder_;
    std::uint64_t generation_ = static_cast<std::uint64_t>(-1);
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
    // One look at the name itself: most names are new, and the look that tells that also tells a
    // link, a folder and a file's other names.
    const platform::NameLook look = platform::LookAtName(path);
    switch (look.kind) {
    case platform::EntryKind::Link: return {OutputHazard::Kind::Link};
    case platform::EntryKind::Folder: return {OutputHazard::Kind::Folder};
    case platform::EntryKind::File:
        if (look.links > 1) return {OutputHazard::Kind::SharedFile, look.links};
        break;
    case platform::EntryKind::Missing:
    case platform::EntryKind::Fifo:
    case platform::EntryKind::Device:
    case platform::EntryKind::Socket: break;
    }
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
    ReturnWatch returnWatch(settings.returnCode);

    // A code split by a refill has at most one byte less than the longer code before it.
    const std::size_t longestCode = std::max(settings.returnCode.size(), settings.endCode.size());
    // The list counts the text-mode text as it lands; the split's own pass only looks.
    LineSource lines(input, longestCode > 0 ? longestCode - 1 : 0, !compare && CanPassThrough(settings));
    CodeSearch codes(settings);
    // Only the starts matter to the names: every line is passed over up to the next that may be one.
    std::optional<LineSkipper> skipper;
    if (!compare && startsPossible && address != '\0') skipper.emplace(address);
    std::string_view head;
    std::size_t searchFrom = 0, from = 0, to = 0;
    for (;;) {
        if (skipper) skipper->Skip(lines);
        if (!lines.BeginLine(head)) break;
        if (startsPossible && LeadByte(head) == address) {
            returnWatch.Close();
            const int number = ProgramNumber(head, address);
            if (open != kNone) programs[open].tally.Add(settings.textAfter);
            const auto [at, fresh] = indexOf.emplace(number, programs.size());
            if (fresh) {
                ProgramOutput& program = programs.emplace_back(ProgramOutput{{}, Tally(compare), 0});
                program.file.path = OutputPath(settings.inputPath, ProgramNamePart(number));
                program.file.number = number;
                program.file.name = CommentOf(head);
            }
            open = at->second;
            ++programs[open].count;
            ++plan.programCount;
            programs[open].tally.Add(settings.textBefore);
            remainder.Add(ProgramComment(number));
        }
        if (!compare) {
            lines.PassLine();
            continue;
        }
        if (open == kNone) {
            if (head.front() == '\n') {  // the split drops empty lines outside programs
                lines.PassLine();
                continue;
            }
            while (lines.NextPiece(searchFrom, from, to)) {
                remainder.Add(lines.Text(from, to));
                returnWatch.AddRemainderText(lines.Text(from, to));
            }
            returnWatch.RemainderLineDone();
            continue;
        }
        bool hasReturn = false;
        bool hasEnd = false;
        while (lines.NextPiece(searchFrom, from, to)) {
            programs[open].tally.Add(lines.Text(from, to));
            codes.Look(lines, searchFrom, to, hasReturn, hasEnd);
        }
        if (everyLineEnds || hasReturn || hasEnd) {
            programs[open].tally.Add(settings.textAfter);
            returnWatch.ProgramEnded(programs[open].file.number, hasReturn, hasEnd);
            open = kNone;
        }
    }
    returnWatch.Close();
    plan.warnings = returnWatch.Warnings();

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
        program.file.hazard = CheckOutputName(program.file.path);
        if (const std::string reason = program.file.hazard.Text(); !reason.empty()) {
            plan.warnings.push_back(ProgramLabel(program.file.number) + ": " + NameOf(program.file.path) + " " +
                                    reason + "; the split will not write it");
        }
        plan.programs.push_back(std::move(program.file));
    }
    plan.remainder.path = OutputPath(settings.inputPath, std::string(kRemainderNamePart));
    plan.remainder.remainder = true;
    remainder.Fill(plan.remainder);
    plan.remainder.hazard = CheckOutputName(plan.remainder.path);
    if (const std::string reason = plan.remainder.hazard.Text(); !reason.empty()) {
        plan.warnings.push_back("remainder file " + NameOf(plan.remainder.path) + " " + reason +
                                "; the split will not write it");
    }
    return true;
}

}  // namespace tesslin
