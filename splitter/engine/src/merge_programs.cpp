#include "tesslin/merge_programs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "tesslin/output_path.h"
#include "tesslin/split_programs.h"

namespace tesslin {

namespace {

constexpr std::string_view kCommentHead = "( INSERT PROGRAM NUMBER = ";
constexpr std::string_view kCommentTail = " )\n";
constexpr std::string_view kCommentTailCrLf = " )\r\n";
constexpr std::size_t kCommentMax = 49;  // longer lines are no comment lines (with a CR LF)
constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kOpenReaders = 8;  // program files held open at once while merging

// A file read in text mode, block by block, knowing how far it has got.
class BlockReader {
public:
    explicit BlockReader(MergeLineEnds lineEnds) : asWritten_(lineEnds == MergeLineEnds::AsWritten) {}
    // Files read as written are the split's own, read back to check them.
    bool Open(const std::string& path) { return asWritten_ ? file_.OpenForCheck(path) : file_.OpenForRead(path); }
    void Close() { file_.Close(); }  // a file is open once at a time

    // The next bytes, at most `limit`; empty at the end of the file.
    std::string_view Next(std::size_t limit = kReadBlock) {
        if (pos_ == end_) {
            pos_ = 0;
            end_ = asWritten_ ? file_.ReadBytes(buffer_.get(), kReadBlock) : file_.ReadText(buffer_.get(), kReadBlock);
        }
        const std::size_t n = std::min(limit, end_ - pos_);
        const std::string_view piece(buffer_.get() + pos_, n);
        pos_ += n;
        offset_ += n;
        return piece;
    }
    bool SkipTo(std::size_t offset) {
        while (offset_ < offset) {
            if (Next(offset - offset_).empty()) return false;
        }
        return offset_ == offset;
    }
    std::size_t Offset() const { return offset_; }

private:
    bool asWritten_;
    platform::TextFile file_;
    std::unique_ptr<char[]> buffer_{new char[kReadBlock]};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t offset_ = 0;
};

struct Comment {
    std::size_t begin;
    std::size_t end;  // after its line end
    int number;
};

// The number of a line that a split puts in place of a program, exactly as it writes it.
bool ParseComment(std::string_view line, MergeLineEnds lineEnds, int& number) {
    const std::string_view tail = lineEnds == MergeLineEnds::AsWritten ? kCommentTailCrLf : kCommentTail;
    if (line.size() <= kCommentHead.size() + tail.size()) return false;
    if (line.substr(0, kCommentHead.size()) != kCommentHead) return false;
    if (line.substr(line.size() - tail.size()) != tail) return false;
    const std::string_view digits = line.substr(kCommentHead.size(), line.size() - kCommentHead.size() - tail.size());
    if (digits.size() > 11) return false;
    long long value = 0;
    std::size_t i = digits.front() == '-' ? 1 : 0;
    if (i == digits.size()) return false;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        value = value * 10 + (digits[i] - '0');
    }
    if (digits.front() == '-') value = -value;
    if (value < -2147483648LL || value > 2147483647LL) return false;
    char canonical[24];
    std::snprintf(canonical, sizeof canonical, "%04d", static_cast<int>(value));
    if (digits != canonical) return false;
    number = static_cast<int>(value);
    return true;
}

// The comment lines of the remainder file and its length.
bool FindComments(const std::string& path, MergeLineEnds lineEnds, std::vector<Comment>& comments,
                  std::size_t& size) {
    BlockReader reader(lineEnds);
    if (!reader.Open(path)) return false;
    std::string head;  // the current line's first bytes
    std::size_t lineStart = 0;
    for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next()) {
        const std::size_t blockStart = reader.Offset() - block.size();
        std::size_t i = 0;
        while (i < block.size()) {
            const void* found = std::memchr(block.data() + i, '\n', block.size() - i);
            const std::size_t stop = found ? static_cast<const char*>(found) - block.data() + 1 : block.size();
            if (head.size() <= kCommentMax) head.append(block.substr(i, std::min(stop - i, kCommentMax + 1 - head.size())));
            i = stop;
            if (found == nullptr) break;
            int number = 0;
            if (ParseComment(head, lineEnds, number)) comments.push_back({lineStart, blockStart + stop, number});
            head.clear();
            lineStart = blockStart + stop;
        }
    }
    size = reader.Offset();
    return true;
}

// Whether the last line of the text fed holds a code (a line end at the very end closes that line).
class LastLineCodes {
public:
    explicit LastLineCodes(const SplitSettings& settings) : settings_(settings) {
        for (const std::string* code : {&settings.returnCode, &settings.endCode}) keep_ = std::max(keep_, code->size());
    }
    void Feed(std::string_view text) {
        while (!text.empty()) {
            if (ended_) {  // a line end with more text after it
                ended_ = false;
                line_.clear();
                found_ = false;
            }
            const std::size_t lineEnd = text.find('\n');
            // With its line end: a code may hold one.
            const std::string_view piece = text.substr(0, lineEnd == std::string_view::npos ? lineEnd : lineEnd + 1);
            line_.append(piece);
            if (!found_ && LineEndsProgram(settings_, line_)) found_ = true;
            if (line_.size() > keep_) line_.erase(0, line_.size() - keep_);
            if (lineEnd == std::string_view::npos) return;
            ended_ = true;
            text.remove_prefix(lineEnd + 1);
        }
    }
    bool Found() const { return found_; }

private:
    const SplitSettings& settings_;
    std::size_t keep_ = 0;
    std::string line_;  // the current line's last bytes, enough for a code that goes on in the next piece
    bool found_ = false;
    bool ended_ = false;
};

struct ProgramRange {
    std::size_t begin;
    std::size_t end;
};

using Kind = MergeProblem::Kind;

// Cuts a program file into `count` programs framed by textBefore and textAfter. Only the very
// last program of an input may lack textAfter (the input ended inside it); `mayBeOpen` says this
// file holds it. Such a file ending in textAfter is taken as closed when the line before holds a
// code, as the split closes a program only there.
Kind CutPrograms(const SplitSettings& settings, MergeLineEnds lineEnds, const std::string& path, std::size_t count,
                 bool mayBeOpen, std::vector<ProgramRange>& ranges) {
    const std::string& before = settings.textBefore;
    const std::string& after = settings.textAfter;
    const std::string seam = after + before;  // between two programs of one file
    // Seams that lie in the last bytes may still turn out to be the final textAfter.
    const std::size_t enough = count + after.size() + 2;

    BlockReader reader(lineEnds);
    if (!reader.Open(path)) return Kind::MissingFile;
    std::size_t headMatched = 0;
    std::string tail;   // the last after.size() bytes
    std::string carry;  // the last seam.size() - 1 bytes, for a seam across two blocks
    std::vector<std::size_t> seams;
    bool tooMany = false;
    std::string window;
    for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next()) {
        const std::size_t blockStart = reader.Offset() - block.size();
        if (headMatched < before.size() && blockStart == headMatched) {
            const std::size_t n = std::min(block.size(), before.size() - headMatched);
            if (block.substr(0, n) == std::string_view(before).substr(headMatched, n)) headMatched += n;
        }
        if (block.size() >= after.size()) {
            tail.assign(block.substr(block.size() - after.size()));
        } else {
            tail.append(block);
            tail.erase(0, tail.size() - std::min(tail.size(), after.size()));
        }
        if (count > 1 && !tooMany) {
            window = carry;
            window.append(block);
            const std::size_t windowStart = blockStart - carry.size();
            for (std::size_t at = window.find(seam); at != std::string::npos; at = window.find(seam, at + 1)) {
                const std::size_t position = windowStart + at;
                if (position < before.size() || (!seams.empty() && position <= seams.back())) continue;
                seams.push_back(position);
                if (seams.size() > enough) {
                    tooMany = true;
                    break;
                }
            }
            const std::size_t keep = seam.empty() ? 0 : std::min(window.size(), seam.size() - 1);
            carry.assign(window, window.size() - keep, keep);
        }
    }
    const std::size_t size = reader.Offset();
    reader.Close();
    if (headMatched < before.size()) return Kind::FramingEdited;
    const bool endsWithAfter = size >= before.size() + after.size() && tail == after;

    std::size_t end = size;
    if (!mayBeOpen) {
        if (!endsWithAfter) return Kind::FramingEdited;
        end -= after.size();
    } else if (endsWithAfter) {
        BlockReader again(lineEnds);
        if (!again.Open(path) || !again.SkipTo(before.size())) return Kind::MissingFile;
        LastLineCodes codes(settings);
        const std::size_t stop = size - after.size();
        while (again.Offset() < stop) {
            const std::string_view block = again.Next(stop - again.Offset());
            if (block.empty()) return Kind::MissingFile;
            codes.Feed(block);
        }
        if (codes.Found()) end -= after.size();
    }

    if (tooMany) return Kind::Ambiguous;
    std::vector<std::size_t> cuts;
    for (std::size_t at : seams) {
        if (at + seam.size() <= end) cuts.push_back(at);
    }
    if (count > 1 && cuts.size() < count - 1) return Kind::FramingEdited;
    if (count > 1 && cuts.size() > count - 1) return Kind::Ambiguous;
    std::size_t start = before.size();
    for (std::size_t cut : cuts) {
        if (cut < start) return Kind::Ambiguous;  // the seams overlap
        ranges.push_back({start, cut});
        start = cut + seam.size();
    }
    if (end < start) return Kind::FramingEdited;
    ranges.push_back({start, end});
    return Kind::None;
}

struct Program {
    std::size_t count = 0;
    bool streamed = false;  // one closed program: checked while it is handed on
    std::size_t next = 0;
    std::string path;
    std::vector<ProgramRange> ranges;
    std::unique_ptr<BlockReader> reader;
};

// Hands [begin, end) of the reader's file to the sink.
Kind Emit(BlockReader& reader, std::size_t begin, std::size_t end, const std::string& path, bool program,
          MergeSink& sink) {
    if (!reader.SkipTo(begin)) return Kind::MissingFile;
    bool first = true;
    while (reader.Offset() < end) {
        const std::string_view block = reader.Next(end - reader.Offset());
        if (block.empty()) return Kind::MissingFile;  // shorter than when it was checked
        if (!sink.Take(block, path, program, first)) return Kind::Stopped;
        first = false;
    }
    return Kind::None;
}

// Hands on a file that holds one closed program: textBefore, the program, textAfter. The last
// textAfter.size() bytes are held back until the end shows whether they are textAfter.
Kind EmitFramed(BlockReader& reader, const SplitSettings& settings, const std::string& path, MergeSink& sink) {
    const std::string& before = settings.textBefore;
    const std::string& after = settings.textAfter;
    std::size_t matched = 0;
    while (matched < before.size()) {
        const std::string_view block = reader.Next(before.size() - matched);
        if (block.empty() || block != std::string_view(before).substr(matched, block.size())) return Kind::FramingEdited;
        matched += block.size();
    }
    std::string held;
    bool first = true;
    const auto give = [&](std::string_view text) {
        if (text.empty()) return true;
        const bool begins = first;
        first = false;
        return sink.Take(text, path, true, begins);
    };
    for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next()) {
        const std::size_t total = held.size() + block.size();
        if (total <= after.size()) {
            held.append(block);
            continue;
        }
        const std::size_t handOn = total - after.size();
        if (handOn <= held.size()) {
            if (!give(std::string_view(held).substr(0, handOn))) return Kind::Stopped;
            held.erase(0, handOn);
            held.append(block);
        } else {
            if (!give(held) || !give(block.substr(0, handOn - held.size()))) return Kind::Stopped;
            held.assign(block.substr(handOn - held.size()));
        }
    }
    return held == after ? Kind::None : Kind::FramingEdited;
}

// The texts before and after with every LF as CR LF, as they lie in the files.
SplitSettings WithCrLfFraming(const SplitSettings& settings) {
    SplitSettings framed = settings;
    for (std::string* text : {&framed.textBefore, &framed.textAfter}) {
        std::string converted;
        for (const char c : *text) {
            if (c == '\n') converted += '\r';
            converted += c;
        }
        *text = std::move(converted);
    }
    return framed;
}

}  // namespace

MergeProblem MergePrograms(const SplitSettings& givenSettings, MergeSink& sink, MergeLineEnds lineEnds) {
    const SplitSettings settings = lineEnds == MergeLineEnds::AsWritten ? WithCrLfFraming(givenSettings) : givenSettings;
    const std::string remainderPath = OutputPath(settings.inputPath, std::string(kRemainderNamePart));
    // A Ctrl-Z in the framing would end the reading of every program file early.
    if (settings.textBefore.find('\x1a') != std::string::npos || settings.textAfter.find('\x1a') != std::string::npos) {
        return {Kind::Ambiguous, remainderPath};
    }
    std::vector<Comment> comments;
    std::size_t remainderSize = 0;
    if (!FindComments(remainderPath, lineEnds, comments, remainderSize)) {
        return {Kind::MissingFile, remainderPath};
    }

    std::map<int, Program> programs;
    for (const Comment& comment : comments) ++programs[comment.number].count;
    // Only a program whose line is the last of the remainder file can have met the end of the input.
    const bool lastMayBeOpen = !comments.empty() && comments.back().end == remainderSize;
    for (auto& [number, program] : programs) {
        program.path = OutputPath(settings.inputPath, ProgramNamePart(number));
        const bool mayBeOpen = lastMayBeOpen && comments.back().number == number;
        // The common file, one program that ended with its code, needs no reading beforehand.
        program.streamed = program.count == 1 && !mayBeOpen;
        if (program.streamed) continue;
        const Kind kind = CutPrograms(settings, lineEnds, program.path, program.count, mayBeOpen, program.ranges);
        if (kind != Kind::None) return {kind, program.path};
    }

    BlockReader remainder(lineEnds);
    if (!remainder.Open(remainderPath)) return {Kind::MissingFile, remainderPath};
    std::size_t openReaders = 0;
    for (const Comment& comment : comments) {
        Kind kind = Emit(remainder, remainder.Offset(), comment.begin, remainderPath, false, sink);
        if (kind != Kind::None) return {kind, remainderPath};
        remainder.SkipTo(comment.end);

        Program& program = programs[comment.number];
        if (!program.reader) {
            if (openReaders == kOpenReaders) {  // many numbers under way at once: close the others
                for (auto& [unused, other] : programs) other.reader.reset();
                openReaders = 0;
            }
            program.reader = std::make_unique<BlockReader>(lineEnds);
            ++openReaders;
            if (!program.reader->Open(program.path)) return {Kind::MissingFile, program.path};
        }
        if (program.streamed) {
            kind = EmitFramed(*program.reader, settings, program.path, sink);
        } else {
            const ProgramRange range = program.ranges[program.next];
            kind = Emit(*program.reader, range.begin, range.end, program.path, true, sink);
        }
        if (kind != Kind::None) return {kind, program.path};
        if (++program.next == program.count) {
            program.reader.reset();
            --openReaders;
        }
    }
    const Kind kind = Emit(remainder, remainder.Offset(), remainderSize, remainderPath, false, sink);
    if (kind != Kind::None) return {kind, remainderPath};
    return {};
}

InputComparison::InputComparison(const std::string& inputPath)
    : input_(new platform::TextFile), buffer_(new char[kReadBlock]), lastPath_(inputPath) {
    if (!input_->OpenForRead(inputPath)) input_.reset();
}

InputComparison::~InputComparison() = default;

bool InputComparison::Opened() const { return input_ != nullptr; }

bool InputComparison::Fill() {
    if (pos_ < end_) return true;
    pos_ = 0;
    end_ = input_ ? input_->ReadText(buffer_.get(), kReadBlock) : 0;
    return end_ > 0;
}

bool InputComparison::Differ(const std::string& path) {
    difference_ = path;
    return false;
}

bool InputComparison::Take(std::string_view text, const std::string& path, bool program, bool begins) {
    if (!difference_.empty()) return false;
    lastPath_ = path;
    // An empty input line may be missing where no program is under way: in the remainder, or
    // where a program begins.
    bool seam = begins || !program;
    inProgram_ = program;
    while (!text.empty()) {
        if (!Fill()) return Differ(path);
        const std::size_t n = std::min(text.size(), end_ - pos_);
        const char* input = buffer_.get() + pos_;
        std::size_t same = 0;
        if (std::memcmp(text.data(), input, n) == 0) {
            same = n;
        } else {
            while (text[same] == input[same]) ++same;
        }
        if (same > 0) {
            previous_ = input[same - 1];
            pos_ += same;
            text.remove_prefix(same);
            seam = !program;
            continue;
        }
        if (!(seam && input[0] == '\n' && previous_ == '\n')) return Differ(path);
        ++pos_;
    }
    return true;
}

std::string InputComparison::Finish() {
    if (!difference_.empty()) return difference_;
    // What the input holds beyond the merged text may only be empty lines after the last piece.
    while (Fill()) {
        if (!(buffer_[pos_] == '\n' && previous_ == '\n')) return lastPath_;
        ++pos_;
    }
    return {};
}

std::string InputPathOfRemainder(const std::string& remainderPath) {
    const std::size_t separator = platform::LastSeparatorPosition(remainderPath);
    const std::size_t nameStart = separator == platform::npos ? 0 : separator + 1;
    for (std::size_t at = remainderPath.find(kRemainderNamePart, nameStart); at != std::string::npos;
         at = remainderPath.find(kRemainderNamePart, at + 1)) {
        std::string candidate = remainderPath;
        candidate.erase(at, kRemainderNamePart.size());
        if (OutputPath(candidate, std::string(kRemainderNamePart)) == remainderPath) return candidate;
    }
    return {};
}

std::string FreeMergedPath(const std::string& inputPath) {
    for (int n = 1; n <= kMergedNameMax; ++n) {
        const std::string path = OutputPath(inputPath, MergedNamePart(n));
        if (!platform::PathExists(path)) return path;
    }
    return {};
}

}  // namespace tesslin
