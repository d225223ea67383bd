#include "tesslin/merge_report.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "line_diff.h"
#include "line_head.h"
#include "platform/text_file.h"
#include "tesslin/split_programs.h"

namespace tesslin {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// A text cut into programs as a split cuts it, each line kept as its hash.
struct ProgramLines {
    struct Program {
        int number;
        std::vector<std::uint64_t> lines;
    };
    std::vector<Program> programs;
    std::vector<std::uint64_t> outside;       // the lines outside programs
    std::vector<std::size_t> programsBefore;  // per outside line: how many programs began before it
};

// Reads a text line by line, as the split decides where programs begin and end.
class ProgramScanner {
public:
    explicit ProgramScanner(const SplitSettings& settings)
        : settings_(settings),
          address_(settings.programAddress.empty() ? '\0' : settings.programAddress.front()),
          startsPossible_(address_ != ' ' && address_ != '\t' && address_ != '\n') {}

    void Feed(std::string_view text) {
        while (!text.empty()) {
            const std::size_t lineEnd = text.find('\n');
            if (lineEnd == std::string_view::npos) {
                line_.append(text);
                return;
            }
            line_.append(text.substr(0, lineEnd + 1));
            text.remove_prefix(lineEnd + 1);
            TakeLine();
        }
    }
    ProgramLines Finish() {
        if (!line_.empty()) TakeLine();  // a last line without line end
        return std::move(result_);
    }

private:
    void TakeLine() {
        const std::string_view head = std::string_view(line_).substr(0, kLineHeadSize);
        if (startsPossible_ && LeadByte(head) == address_) {
            result_.programs.push_back({ProgramNumber(head, address_), {}});
            open_ = true;
        }
        const std::uint64_t hash = LineHash(line_);
        if (open_) {
            result_.programs.back().lines.push_back(hash);
            if (LineEndsProgram(settings_, line_)) open_ = false;
        } else if (line_ != "\n") {
            result_.outside.push_back(hash);
            result_.programsBefore.push_back(result_.programs.size());
        }
        line_.clear();
    }

    const SplitSettings& settings_;
    const char address_;
    const bool startsPossible_;
    std::string line_;
    bool open_ = false;
    ProgramLines result_;
};

ProgramLines ScanText(const SplitSettings& settings, std::string_view text) {
    ProgramScanner scanner(settings);
    scanner.Feed(text);
    return scanner.Finish();
}

bool ScanFile(const SplitSettings& settings, const std::string& path, ProgramLines& lines) {
    platform::TextFile file;
    if (!file.OpenForRead(path)) return false;
    ProgramScanner scanner(settings);
    const std::unique_ptr<char[]> buffer(new char[kReadBlock]);
    while (const std::size_t got = file.ReadText(buffer.get(), kReadBlock)) scanner.Feed({buffer.get(), got});
    lines = scanner.Finish();
    return true;
}

// The outside lines with a mark where each matched program stands, so that programs put in
// another order show there. `pairOf` gives the pair a program belongs to (-1: none).
std::vector<std::uint64_t> OutsideWithMarks(const ProgramLines& text, const std::vector<long>& pairOf) {
    std::vector<std::uint64_t> marked;
    const auto markUpTo = [&](std::size_t programs, std::size_t& next) {
        for (; next < programs; ++next) {
            // Never the hash of a line: a line holds its line end or is the last, and a mark is
            // hashed from a text no line gives.
            if (pairOf[next] >= 0) marked.push_back(LineHash("\n\n" + std::to_string(pairOf[next])));
        }
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.outside.size(); ++i) {
        markUpTo(text.programsBefore[i], next);
        marked.push_back(text.outside[i]);
    }
    markUpTo(text.programs.size(), next);
    return marked;
}

std::vector<ProgramDifference> Compare(const ProgramLines& merged, const ProgramLines& original) {
    // Occurrences of each number in the original, in order, matched with the merged text's.
    std::map<int, std::vector<std::size_t>> originalByNumber;
    for (std::size_t i = 0; i < original.programs.size(); ++i) originalByNumber[original.programs[i].number].push_back(i);
    std::map<int, std::size_t> taken;
    std::vector<long> mergedPair(merged.programs.size(), -1);
    std::vector<long> originalPair(original.programs.size(), -1);
    std::vector<ProgramDifference> differences;
    long pairs = 0;
    for (std::size_t i = 0; i < merged.programs.size(); ++i) {
        const ProgramLines::Program& program = merged.programs[i];
        const std::vector<std::size_t>& candidates = originalByNumber[program.number];
        std::size_t& used = taken[program.number];
        if (used == candidates.size()) {
            differences.push_back({ProgramDifference::Kind::Added, program.number, program.lines.size()});
            continue;
        }
        const std::size_t j = candidates[used++];
        mergedPair[i] = originalPair[j] = pairs++;
        const std::vector<std::uint64_t>& before = original.programs[j].lines;
        if (before != program.lines) {
            differences.push_back({ProgramDifference::Kind::Edited, program.number, DifferingLines(before, program.lines)});
        }
    }
    for (std::size_t j = 0; j < original.programs.size(); ++j) {
        if (originalPair[j] < 0) {
            differences.push_back({ProgramDifference::Kind::Missing, original.programs[j].number, original.programs[j].lines.size()});
        }
    }
    const std::vector<std::uint64_t> outsideBefore = OutsideWithMarks(original, originalPair);
    const std::vector<std::uint64_t> outsideNow = OutsideWithMarks(merged, mergedPair);
    if (outsideBefore != outsideNow) {
        differences.push_back({ProgramDifference::Kind::Outside, 0, DifferingLines(outsideBefore, outsideNow)});
    }
    return differences;
}

}  // namespace

std::vector<ProgramDifference> CompareByProgram(const SplitSettings& settings, std::string_view merged,
                                                std::string_view original) {
    return Compare(ScanText(settings, merged), ScanText(settings, original));
}

bool CompareFilesByProgram(const SplitSettings& settings, const std::string& mergedPath,
                           const std::string& originalPath, std::vector<ProgramDifference>& differences) {
    ProgramLines merged;
    ProgramLines original;
    if (!ScanFile(settings, mergedPath, merged) || !ScanFile(settings, originalPath, original)) return false;
    differences = Compare(merged, original);
    return true;
}

}  // namespace tesslin
