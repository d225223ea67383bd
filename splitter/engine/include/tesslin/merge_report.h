#pragma once
// What differs between a merged file and the original input, program by program: the programs of
// both texts are found by the split's own rules and settings, and matched by number (a number
// seen more than once: the first with the first, and so on).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tesslin/split_settings.h"

namespace tesslin {

struct ProgramDifference {
    enum class Kind {
        Edited,   // in both, with `lines` lines that differ (line_diff.h tells how they count)
        Added,    // in the merged text only
        Missing,  // in the original only
        Outside,  // the text outside the programs, or the order of the programs, differs in `lines` lines
    };
    Kind kind;
    int number;  // the program's number; 0 for Outside
    std::size_t lines;
};

// The differences in this order: the merged text's programs in its order (edited or added), the
// programs missing in the original's order, and last the text outside the programs. Empty lines
// outside programs are left aside, as a split drops them.
std::vector<ProgramDifference> CompareByProgram(const SplitSettings& settings, std::string_view merged,
                                                std::string_view original);

// The same for two files read in text mode; false when one cannot be read.
bool CompareFilesByProgram(const SplitSettings& settings, const std::string& mergedPath,
                           const std::string& originalPath, std::vector<ProgramDifference>& differences);

}  // namespace tesslin
