#include "split_proof.h"

#include "tesslin/merge_programs.h"

namespace tesslin {

std::string UnprovenFile(const SplitSettings& settings) {
    InputComparison comparison(settings.inputPath);
    if (!comparison.Opened()) return settings.inputPath;
    const MergeProblem problem = MergePrograms(settings, comparison);
    switch (problem.kind) {
    case MergeProblem::Kind::None:
    case MergeProblem::Kind::Stopped: return comparison.Finish();
    case MergeProblem::Kind::Ambiguous: return {};
    default: return problem.path;
    }
}

}  // namespace tesslin
