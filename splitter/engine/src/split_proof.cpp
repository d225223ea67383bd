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
    platform::TextDigest digest;
};

bool EndsWithCr(const std::string& text) { return !text.empty() && text.back() == '\r'; }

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

bool ProvenByDigest(const SplitSettings& settings, const platform::Digest& expected) {
    // With CR LF line ends, a text that ends in a CR of its own also matches where text mode has
    // the text without that CR and then a line end. Any other text matches where text mode finds it.
    if (EndsWithCr(settings.textBefore) || EndsWithCr(settings.textAfter)) return false;
    DigestSink sink;
    return MergePrograms(settings, sink, MergeLineEnds::AsWritten).kind == MergeProblem::Kind::None &&
           sink.digest.Finish() == expected;
}

}  // namespace tesslin
