// The splitting engine on arbitrary NC bytes and arbitrary settings. Checked on every input:
// the outputs are exactly those of the plain line-by-line model the engine tests use; every input byte
// outside the framing texts reaches exactly one output; every file lies beside the input and the
// input is untouched; the file list names each program file once, in creation order; the heap
// stays bounded whatever the size of the input; the files merge back into the input as text mode reads
// it, less the empty lines outside programs, and the run's own proof agrees.
#include <sanitizer/allocator_interface.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "reference_split.h"
#include "tesslin/engine.h"
#include "tesslin/merge_programs.h"
#include "test_support.h"

namespace {

// Heap watch: the peak of live bytes while `watching` is set.
bool watching = false;
std::size_t peakBytes = 0;

void OnMalloc(const volatile void*, std::size_t) {
    if (!watching) return;
    const std::size_t now = __sanitizer_get_current_allocated_bytes();
    if (now > peakBytes) peakBytes = now;
}
void OnFree(const volatile void*) {}

using Interaction = tesslin::test::RecordingInteraction;

class MergedText : public tesslin::MergeSink {
public:
    bool Take(std::string_view piece, const std::string&, bool, bool) override {
        text.append(piece);
        return true;
    }
    std::string text;
};

struct InputName {
    const char* name;
    const char* stem;  // the name's part before the name part goes in
    const char* tail;  // and after it
};

constexpr std::array<InputName, 4> kInputNames{{
    {"PART.NC", "PART", ".NC"},
    {"PART", "PART", ""},
    {".PART", ".PART", ""},
    {"PART.A.B", "PART", ".A.B"},
}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    tesslin::SplitSettings settings;
    settings.textBefore = in.ConsumeRandomLengthString(64);
    settings.textAfter = in.ConsumeRandomLengthString(64);
    settings.programAddress = in.ConsumeRandomLengthString(4);
    settings.returnCode = in.ConsumeRandomLengthString(16);
    settings.endCode = in.ConsumeRandomLengthString(16);
    const InputName& name = kInputNames[in.ConsumeIntegralInRange<std::size_t>(0, kInputNames.size() - 1)];
    const unsigned repeat = 1u << in.ConsumeIntegralInRange(0, 7);  // large inputs from small ones
    const std::string body = in.ConsumeRemainingBytesAsString();
    std::string bytes;
    bytes.reserve(body.size() * repeat);
    for (unsigned i = 0; i < repeat; ++i) bytes += body;

    // A dot in the folder name: outputs must still go beside the input.
    const std::string folder = fuzz::FreshFolder("split") + "/nc.v2";
    fuzz::Check(mkdir(folder.c_str(), 0700) == 0, "cannot create", folder);
    settings.inputPath = folder + "/" + name.name;
    fuzz::Check(fuzz::WriteBytes(settings.inputPath, bytes), "cannot write the input");

    const std::string text = fuzz::TextModeRead(bytes);
    const tesslin::test::ReferenceOutcome model = tesslin::test::ReferenceSplit(bytes, settings);

    Interaction interaction;
    tesslin::SplitSettings used = settings;
    peakBytes = __sanitizer_get_current_allocated_bytes();
    const std::size_t before = peakBytes;
    watching = true;
    const bool ok = tesslin::SplitPrograms(used, interaction);
    watching = false;

    // A line of the input that reads like the line a split leaves for a program cannot be told
    // from one in the remainder file: there the merge, and so the run's proof, may refuse.
    const bool lookalike = text.find("( INSERT PROGRAM NUMBER = ") != std::string::npos;
    if (lookalike && !ok && !interaction.proofFailures.empty()) return 0;
    fuzz::Check(ok && interaction.listShown && interaction.pickCount == 0, "the run did not finish");
    fuzz::Check(used.inputPath == settings.inputPath, "the input path changed");
    const std::size_t settingsBytes = settings.textBefore.size() + settings.textAfter.size() +
                                      settings.returnCode.size() + settings.endCode.size();
    const std::size_t bound = (2u << 20) + 16 * settingsBytes + model.listed.size() * 512;
    fuzz::Check(peakBytes - before <= bound, "the heap grew with the input",
                std::to_string(peakBytes - before) + " bytes for " + std::to_string(bytes.size()));

    // Exactly the model's files, beside the input, and the input as it was.
    const std::string prefix = folder + "/";
    std::set<std::string> expected{name.name};
    for (const auto& [part, unused] : model.files) expected.insert(std::string(name.stem) + part + name.tail);
    std::set<std::string> present;
    fuzz::ListTree(fuzz::ScratchRoot() + "/split", present);
    std::set<std::string> expectedAll{"nc.v2"};
    for (const std::string& file : expected) expectedAll.insert("nc.v2/" + file);
    fuzz::Check(present == expectedAll, "files other than the model's");
    std::string after;
    fuzz::Check(fuzz::ReadBytes(settings.inputPath, after) && after == bytes, "the input changed");

    std::vector<std::string> listedExpected;
    for (const std::string& part : model.listed) listedExpected.push_back(prefix + name.stem + part + name.tail);
    fuzz::Check(interaction.listed == listedExpected, "the file list differs from the files created");

    std::map<std::string, std::string> onDisk;
    for (const auto& [part, written] : model.files) {
        std::string bytesOut;
        fuzz::Check(fuzz::ReadBytes(prefix + name.stem + part + name.tail, bytesOut), "cannot read an output");
        fuzz::Check(bytesOut == written, "an output differs from the model", part);
        onDisk[part] = fuzz::DecodeLineEnds(bytesOut);
    }

    // The round trip. Only a framing that reads more than one way may keep the merge from it.
    MergedText merged;
    const tesslin::MergeProblem problem = tesslin::MergePrograms(settings, merged);
    if (problem.kind == tesslin::MergeProblem::Kind::None) {
        fuzz::Check(merged.text == model.kept, "the merge does not give the input back");
        tesslin::InputComparison comparison(settings.inputPath);
        tesslin::MergePrograms(settings, comparison);
        fuzz::Check(comparison.Finish().empty(), "the comparison finds a difference");
    } else {
        fuzz::Check(problem.kind == tesslin::MergeProblem::Kind::Ambiguous || lookalike,
                    "the merge refuses a split's files", problem.path);
    }

    // Independently of the model: a byte that the framing texts and the comment lines never hold
    // is found in the outputs exactly as often as in the input.
    std::array<bool, 256> framing{};
    for (const std::string* t : {&settings.textBefore, &settings.textAfter}) {
        for (unsigned char c : *t) framing[c] = true;
    }
    for (unsigned char c : std::string("( INSERT PROGRAM NUMBER = )-0123456789\r\n")) framing[c] = true;
    std::array<std::size_t, 256> inCount{}, outCount{};
    for (unsigned char c : text) ++inCount[c];
    for (const auto& [part, decoded] : onDisk) {
        for (unsigned char c : decoded) ++outCount[c];
    }
    for (int c = 0; c < 256; ++c) {
        if (!framing[c]) fuzz::Check(inCount[c] == outCount[c], "a byte was lost or doubled", std::to_string(c));
    }
    return 0;
}
