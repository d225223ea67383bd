#include "split_proof.h"

#include "tesslin/merge_programs.h"

namespace tesslin {

namespace {

class DigestSink : public MergeSink {
public:
    bool Take(std::string_view text, const std::string&, bool, bool) override {
        digest.Add(text);
        return true;
    }
    TextDigest digest;
};

bool HoldsCr(const std::string& text) { return text.find('\r') != std::string::npos; }

}  // namespace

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

bool ProvenByDigest(const SplitSettings& settings, const Digest& expected) {
    // A CR in the framing may meet the CR of a CR LF where text mode sees a line end.
    if (HoldsCr(settings.textBefore) || HoldsCr(settings.textAfter)) return false;
    DigestSink sink;
    return MergePrograms(settings, sink, MergeLineEnds::CrLf).kind == MergeProblem::Kind::None &&
           sink.digest.Finish() == expected;
}

}  // namespace tesslin
