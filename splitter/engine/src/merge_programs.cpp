#include "tesslin/merge_programs.h"

#include <cstdio>
#include <cstring>
#include <map>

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
constexpr std::string_view kRemainderPart = "_etc";

struct Comment {
    std::size_t begin;
    std::size_t end;  // after its line end
    int number;
};

// The number of a line that a split puts in place of a program, exactly as it writes it.
bool ParseComment(std::string_view line, int& number) {
    if (line.size() <= kCommentHead.size() + kCommentTail.size()) return false;
    if (line.substr(0, kCommentHead.size()) != kCommentHead) return false;
    if (line.substr(line.size() - kCommentTail.size()) != kCommentTail) return false;
    const std::string_view digits =
        line.substr(kCommentHead.size(), line.size() - kCommentHead.size() - kCommentTail.size());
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

std::vector<Comment> FindComments(std::string_view remainder) {
    std::vector<Comment> comments;
    std::size_t pos = 0;
    while (pos < remainder.size()) {
        std::size_t lineEnd = remainder.find('\n', pos);
        lineEnd = lineEnd == std::string_view::npos ? remainder.size() : lineEnd + 1;
        int number = 0;
        if (remainder[pos] == kCommentHead.front() && ParseComment(remainder.substr(pos, lineEnd - pos), number)) {
            comments.push_back({pos, lineEnd, number});
        }
        pos = lineEnd;
    }
    return comments;
}

// Whether the last line of a program's text holds a code, so that its program ended there.
bool LastLineEnds(const SplitSettings& settings, std::string_view text) {
    if (text.empty()) return false;
    std::string_view body = text.substr(0, text.size() - (text.back() == '\n' ? 1 : 0));
    const std::size_t lineEnd = body.rfind('\n');
    if (lineEnd != std::string_view::npos) body = body.substr(lineEnd + 1);
    return LineEndsProgram(settings, body);
}

// Cuts a program file into `count` programs framed by textBefore and textAfter. Only the very
// last program of an input may lack textAfter (the input ended inside it); `mayBeOpen` says this
// file holds it. Such a file ending in textAfter is taken as closed when the line before it holds
// a code, as the split closes a program only there.
MergeProblem::Kind CutPrograms(const SplitSettings& settings, std::string_view file, std::size_t count,
                               bool mayBeOpen, std::vector<std::string_view>& programs) {
    const std::string& before = settings.textBefore;
    const std::string& after = settings.textAfter;
    if (file.size() < before.size() || file.substr(0, before.size()) != before) {
        return MergeProblem::Kind::FramingEdited;
    }
    const bool endsWithAfter =
        file.size() >= before.size() + after.size() && file.substr(file.size() - after.size()) == after;
    std::size_t end = file.size();
    if (mayBeOpen) {
        if (endsWithAfter && LastLineEnds(settings, file.substr(before.size(), end - after.size() - before.size()))) {
            end -= after.size();
        }
    } else {
        if (!endsWithAfter) return MergeProblem::Kind::FramingEdited;
        end -= after.size();
    }

    // Between two programs of one file lies textAfter followed by textBefore; exactly count - 1
    // such places make one reading, more make several.
    std::vector<std::size_t> cuts;
    if (count > 1) {
        const std::string seam = after + before;
        std::size_t from = before.size();
        while (cuts.size() < count) {
            const std::size_t at = file.find(seam, from);
            if (at == std::string_view::npos || at + seam.size() > end) break;
            cuts.push_back(at);
            from = at + 1;
        }
        if (cuts.size() < count - 1) return MergeProblem::Kind::FramingEdited;
        if (cuts.size() > count - 1) return MergeProblem::Kind::Ambiguous;
    }
    std::size_t start = before.size();
    for (std::size_t cut : cuts) {
        if (cut < start) return MergeProblem::Kind::Ambiguous;  // the seams overlap
        programs.push_back(file.substr(start, cut - start));
        start = cut + after.size() + before.size();
    }
    if (end < start) return MergeProblem::Kind::FramingEdited;
    programs.push_back(file.substr(start, end - start));
    return MergeProblem::Kind::None;
}

}  // namespace

std::string MergedText::Text() const {
    std::string text;
    std::size_t size = 0;
    for (const Piece& piece : pieces) size += piece.text.size();
    text.reserve(size);
    for (const Piece& piece : pieces) text.append(piece.text);
    return text;
}

bool ReadWholeText(const std::string& path, std::string& text) {
    platform::TextFile file;
    text.clear();
    if (!file.OpenForRead(path)) return false;
    std::size_t block = 256 * 1024;
    for (;;) {
        const std::size_t old = text.size();
        text.resize(old + block);
        const std::size_t got = file.ReadText(text.data() + old, block);
        text.resize(old + got);
        if (got == 0) break;
        if (block < 16 * 1024 * 1024) block *= 2;
    }
    return file.Close();
}

std::string InputPathOfRemainder(const std::string& remainderPath) {
    const std::size_t separator = platform::LastSeparatorPosition(remainderPath);
    const std::size_t nameStart = separator == platform::npos ? 0 : separator + 1;
    for (std::size_t at = remainderPath.find(kRemainderPart, nameStart); at != std::string::npos;
         at = remainderPath.find(kRemainderPart, at + 1)) {
        std::string candidate = remainderPath;
        candidate.erase(at, kRemainderPart.size());
        if (OutputPath(candidate, std::string(kRemainderPart)) == remainderPath) return candidate;
    }
    return {};
}

MergeProblem MergePrograms(const SplitSettings& settings, MergedText& merged) {
    merged = MergedText{};
    const std::string remainderPath = OutputPath(settings.inputPath, std::string(kRemainderPart));
    // A Ctrl-Z in the framing would end the reading of every program file early.
    if (settings.textBefore.find('\x1a') != std::string::npos || settings.textAfter.find('\x1a') != std::string::npos) {
        return {MergeProblem::Kind::Ambiguous, remainderPath};
    }
    std::string remainder;
    if (!ReadWholeText(remainderPath, remainder)) return {MergeProblem::Kind::MissingFile, remainderPath};
    const std::vector<Comment> comments = FindComments(remainder);

    struct Program {
        std::size_t count = 0;
        std::size_t file = 0;
        std::size_t next = 0;
        std::vector<std::string_view> texts;
    };
    std::map<int, Program> programs;
    for (const Comment& comment : comments) ++programs[comment.number].count;
    // The pieces point into the contents: no reallocation once they are read.
    merged.contents.reserve(programs.size() + 1);
    merged.paths.push_back(remainderPath);
    merged.contents.push_back(std::move(remainder));

    // Only a program whose line is the last of the remainder file can have met the end of the input.
    const bool lastMayBeOpen = !comments.empty() && comments.back().end == merged.contents[0].size();
    for (auto& [number, program] : programs) {
        const std::string path = OutputPath(settings.inputPath, ProgramNamePart(number));
        std::string text;
        if (!ReadWholeText(path, text)) return {MergeProblem::Kind::MissingFile, path};
        program.file = merged.paths.size();
        merged.paths.push_back(path);
        merged.contents.push_back(std::move(text));
        const bool mayBeOpen = lastMayBeOpen && comments.back().number == number;
        const MergeProblem::Kind kind =
            CutPrograms(settings, merged.contents.back(), program.count, mayBeOpen, program.texts);
        if (kind != MergeProblem::Kind::None) return {kind, path};
    }

    const std::string_view remainderText = merged.contents[0];
    std::size_t pos = 0;
    for (const Comment& comment : comments) {
        if (comment.begin > pos) merged.pieces.push_back({remainderText.substr(pos, comment.begin - pos), 0, false});
        Program& program = programs[comment.number];
        merged.pieces.push_back({program.texts[program.next++], program.file, true});
        pos = comment.end;
    }
    if (pos < remainderText.size()) merged.pieces.push_back({remainderText.substr(pos), 0, false});
    return {};
}

std::string FreeMergedPath(const std::string& inputPath) {
    for (int n = 1; n <= 9999; ++n) {
        const std::string path = OutputPath(inputPath, n == 1 ? "_merged" : "_merged" + std::to_string(n));
        if (!platform::PathExists(path)) return path;
    }
    return {};
}

bool WriteMerged(const MergedText& merged, const std::string& path) {
    if (platform::PathExists(path)) return false;
    platform::TextFile file;
    if (!file.OpenForWrite(path)) return false;
    bool written = true;
    for (const MergedText::Piece& piece : merged.pieces) written = written && file.WriteText(piece.text);
    return file.Close() && written;
}

std::string FirstDifference(const MergedText& merged, std::string_view input) {
    std::size_t i = 0;
    // An empty input line may be missing where no program is under way: in the remainder, or
    // where one piece meets the next.
    const auto skippable = [&](bool atSeam) {
        return i < input.size() && input[i] == '\n' && (i == 0 || input[i - 1] == '\n') && atSeam;
    };
    for (const MergedText::Piece& piece : merged.pieces) {
        const std::string_view text = piece.text;
        std::size_t j = 0;
        while (j < text.size()) {
            const std::size_t n = std::min(text.size() - j, input.size() - i);
            if (n > 0 && std::memcmp(text.data() + j, input.data() + i, n) == 0) {
                i += n;
                j += n;
                continue;
            }
            std::size_t same = 0;
            while (same < n && text[j + same] == input[i + same]) ++same;
            i += same;
            j += same;
            if (j == text.size()) break;
            if (!skippable(!piece.program || j == 0)) return merged.paths[piece.file];
            ++i;
        }
    }
    while (i < input.size()) {
        if (!skippable(true)) return merged.paths[merged.pieces.empty() ? 0 : merged.pieces.back().file];
        ++i;
    }
    return {};
}

}  // namespace tesslin
