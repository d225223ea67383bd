#include "split_proof.h"

#include "tesslin/merge_programs.h"

namespace tesslin {

std::string UnprovenFile(const SplitSettings& settings) {
    MergedText merged;
    const MergeProblem problem = MergePrograms(settings, merged);
    if (problem.kind == MergeProblem::Kind::Ambiguous) return {};
    if (problem.kind != MergeProblem::Kind::None) return problem.path;
    std::string input;
    if (!ReadWholeText(settings.inputPath, input)) return settings.inputPath;
    return FirstDifference(merged, input);
}

}  // namespace tesslin
