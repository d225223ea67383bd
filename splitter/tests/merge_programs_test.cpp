// Merging split files back: the round trip on edge cases, the merge's refusals, the proof of a
// split run, and the input path behind a remainder file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/text_digest.h"
#include "split_fixture.h"
#include "split_proof.h"
#include "tesslin/merge_programs.h"

namespace tesslin {
namespace {

using test::DefaultSettings;
using test::RunSplit;
using test::ScratchFolder;

// Collects the merged text.
class MergedText : public MergeSink {
public:
    bool Take(std::string_view piece, const std::string&, bool, bool) override {
        text.append(piece);
        return true;
    }
    std::string text;
};

// The merge compared with the file `inputPath`: empty when equal, else the first differing file.
std::string Difference(const SplitSettings& settings, const std::string& inputPath) {
    InputComparison comparison(inputPath);
    EXPECT_TRUE(comparison.Opened());
    const MergeProblem problem = MergePrograms(settings, comparison);
    EXPECT_TRUE(problem.kind == MergeProblem::Kind::None || problem.kind == MergeProblem::Kind::Stopped);
    return comparison.Finish();
}

struct RoundTripCase {
    std::string name;
    std::string input;     // bytes on disk
    std::string expected;  // the merged text: the input as text mode reads it, less dropped empty lines
    std::string textBefore = "%\r\n";
    std::string textAfter = "%\r\n";
    std::string programAddress = "O";
    std::string returnCode = "M98";
};

// Splits (the run's own proof included), then merges what it wrote.
void CheckRoundTrip(const RoundTripCase& c) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    SplitSettings settings = DefaultSettings();
    settings.textBefore = c.textBefore;
    settings.textAfter = c.textAfter;
    settings.programAddress = c.programAddress;
    settings.returnCode = c.returnCode;
    const test::SplitOutcome outcome = RunSplit(folder, c.input, settings);
    EXPECT_TRUE(outcome.result) << "the split did not prove itself";

    settings.inputPath = folder.PathOf(test::kInputName);
    MergedText merged;
    const MergeProblem problem = MergePrograms(settings, merged);
    ASSERT_EQ(problem.kind, MergeProblem::Kind::None) << problem.path;
    EXPECT_EQ(merged.text, c.expected);
    EXPECT_EQ(Difference(settings, settings.inputPath), "");
}

TEST(MergeProgramsTest, RoundTripGivesTheInputBack) {
    const std::string longLine(600, 'X');
    // Larger than the merge's read blocks, so that seams, lines and skipped empty lines fall across them.
    std::string big, bigKept, distinct, distinctKept;
    for (int program = 0; program < 9; ++program) {
        for (const bool repeated : {true, false}) {
            const std::string number = std::to_string(repeated ? program % 3 + 1 : program + 1);
            std::string text = "O" + number + "\n";
            for (int line = 0; line < 2000 + 7 * program; ++line) text += "G01 X" + std::to_string(line) + "\n";
            text += "M30\n";
            (repeated ? big : distinct) += text + "\n\n";
            (repeated ? bigKept : distinctKept) += text;
        }
    }
    const std::vector<RoundTripCase> cases = {
        {"programs with text around them", "%\nO1\nG1\nM30\n(MID)\nO2\nM30\n%\n", "%\nO1\nG1\nM30\n(MID)\nO2\nM30\n%\n"},
        {"a number seen twice", "O1\nA\nM30\nX\nO1\nB\nM30\nO1\nC\nM30\n", "O1\nA\nM30\nX\nO1\nB\nM30\nO1\nC\nM30\n"},
        {"CR LF line ends, empty lines outside programs dropped",
         "\r\nO1\r\n\r\nG1\r\nM30\r\n\r\n\r\nO2\r\nM30\r\n\r\n", "O1\n\nG1\nM30\nO2\nM30\n"},
        {"NUL bytes", std::string("O1\nA\0B\nM30\n\0\n", 14), std::string("O1\nA\0B\nM30\n\0\n", 14)},
        {"lines longer than the 511-byte head", longLine + "\nO1\n" + longLine + "M30\n",
         longLine + "\nO1\n" + longLine + "M30\n"},
        {"codes inside comments", "O1\n(M98 IS A CALL)\nO2\n(M30)\nREST\n", "O1\n(M98 IS A CALL)\nO2\n(M30)\nREST\n"},
        {"no line end at the end, program closed", "O1\nM30", "O1\nM30"},
        {"no line end at the end, program open", "O1\nG1", "O1\nG1"},
        {"program open at the end, its last line like the text after", "O1\n%\r\r\n", "O1\n%\r\n"},
        {"start line closed by the next start", "O1\nG1\nO2\nG2\nM30\n", "O1\nG1\nO2\nG2\nM30\n"},
        {"Ctrl-Z ends the input", "O1\nM30\n\x1aO2\nM30\n", "O1\nM30\n"},
        {"a CR of its own stays", "O1\r\r\nA\rB\nM30\n", "O1\r\nA\rB\nM30\n"},
        {"empty texts", "O1\nM30\nO2\nM30\n", "O1\nM30\nO2\nM30\n", "", ""},
        {"texts with line ends", "O1\nM30\nO1\nM30\n", "O1\nM30\nO1\nM30\n", "%\r\n(HEAD)\r\n", "(TAIL)\r\n%\r\n"},
        {"texts without line ends", "O1\nM30\nO1\nM30", "O1\nM30\nO1\nM30", "[", "]"},
        {"larger than a read block", big, bigKept},
        {"larger than a read block, empty texts", distinct, distinctKept, "", ""},
        {"empty address: empty lines start programs", "A\n\nB\n\nM30\n", "A\n\nB\n\nM30\n", "%\r\n", "%\r\n", ""},
        {"a code holding the line end closes the last program", "O1 A\n", "O1 A\n", "%\r\n", "%(", "O", "A\n"},
    };
    for (const RoundTripCase& c : cases) CheckRoundTrip(c);
}

// Splits the default sample in `folder` and returns the settings that merge it.
SplitSettings SplitSample(const ScratchFolder& folder, const std::string& input, SplitSettings settings) {
    EXPECT_TRUE(RunSplit(folder, input, settings).result);
    settings.inputPath = folder.PathOf(test::kInputName);
    return settings;
}

TEST(MergeProgramsTest, RefusesWhatCannotBeMergedExactly) {
    const std::string input = "O1\nM30\nO2\nM30\nO2\nM30\n";
    struct Refusal {
        std::string name;
        std::string textBefore;
        std::string textAfter;
        void (*spoil)(const ScratchFolder&);
        MergeProblem::Kind kind;
        std::string path;
    };
    const std::vector<Refusal> refusals = {
        {"a program file missing", "%\r\n", "%\r\n",
         [](const ScratchFolder& f) { std::filesystem::remove(f.PathOf("PART_O0002.NC")); },
         MergeProblem::Kind::MissingFile, "PART_O0002.NC"},
        {"the remainder file missing", "%\r\n", "%\r\n",
         [](const ScratchFolder& f) { std::filesystem::remove(f.PathOf("PART_etc.NC")); },
         MergeProblem::Kind::MissingFile, "PART_etc.NC"},
        {"a program's text after edited away", "%\r\n", "%\r\n",
         [](const ScratchFolder& f) { test::WriteBytes(f.PathOf("PART_O0002.NC"), "%\r\r\nO2\r\nM30\r\n%\r\r\nO2\r\nM30\r\n"); },
         MergeProblem::Kind::FramingEdited, "PART_O0002.NC"},
        {"the text after of a file's only program edited away", "%\r\n", "%\r\n",
         [](const ScratchFolder& f) { test::WriteBytes(f.PathOf("PART_O0001.NC"), "%\r\r\nO1\r\nM30\r\n"); },
         MergeProblem::Kind::FramingEdited, "PART_O0001.NC"},
        {"the text before edited away", "%\r\n", "%\r\n",
         [](const ScratchFolder& f) { test::WriteBytes(f.PathOf("PART_O0001.NC"), "O1\r\nM30\r\n%\r\r\n"); },
         MergeProblem::Kind::FramingEdited, "PART_O0001.NC"},
        {"empty texts with a number seen twice", "", "", [](const ScratchFolder&) {},
         MergeProblem::Kind::Ambiguous, "PART_O0002.NC"},
        {"a program holding the seam of the texts", "%\r\n", "%\r\n",
         [](const ScratchFolder& f) {
             test::WriteBytes(f.PathOf("PART_O0002.NC"), "%\r\r\nO2\r\n%\r\r\n%\r\r\nM30\r\n%\r\r\n%\r\r\nO2\r\nM30\r\n%\r\r\n");
         },
         MergeProblem::Kind::Ambiguous, "PART_O0002.NC"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        ScratchFolder folder;
        SplitSettings settings = DefaultSettings();
        settings.textBefore = r.textBefore;
        settings.textAfter = r.textAfter;
        settings = SplitSample(folder, input, settings);
        r.spoil(folder);
        MergedText merged;
        const MergeProblem problem = MergePrograms(settings, merged);
        EXPECT_EQ(problem.kind, r.kind);
        EXPECT_EQ(problem.path, folder.PathOf(r.path));
    }
}

// A program edited without touching its framing still merges; the comparison names its file.
TEST(MergeProgramsTest, ComparisonNamesTheFileThatDiffers) {
    ScratchFolder folder;
    const std::string input = "HEAD\nO1\nG1\nM30\nO2\nG2\nM30\nTAIL\n";
    const SplitSettings settings = SplitSample(folder, input, DefaultSettings());
    test::WriteBytes(folder.PathOf("PART_O0002.NC"), "%\r\r\nO2\r\nG3\r\nM30\r\n%\r\r\n");
    MergedText merged;
    ASSERT_EQ(MergePrograms(settings, merged).kind, MergeProblem::Kind::None);
    EXPECT_EQ(merged.text, "HEAD\nO1\nG1\nM30\nO2\nG3\nM30\nTAIL\n");
    const std::string other = folder.PathOf("OTHER.NC");
    const auto differenceFrom = [&](const std::string& text) {
        test::WriteBytes(other, text);
        return Difference(settings, other);
    };
    EXPECT_EQ(differenceFrom(input), folder.PathOf("PART_O0002.NC"));
    test::WriteBytes(folder.PathOf("PART_O0002.NC"), "%\r\r\nO2\r\nG2\r\nM30\r\n%\r\r\n");
    EXPECT_EQ(differenceFrom(input), "");
    EXPECT_EQ(differenceFrom(input + "\n\n"), "") << "empty lines after the last program";
    EXPECT_EQ(differenceFrom(input + "MORE\n"), folder.PathOf("PART_etc.NC"));
    EXPECT_EQ(differenceFrom("HEAD\nO1\nG1\nM30\n"), folder.PathOf("PART_O0002.NC")) << "the input ends early";
    // An empty line inside a program is no line a split drops.
    EXPECT_EQ(differenceFrom("HEAD\nO1\n\nG1\nM30\nO2\nG2\nM30\nTAIL\n"), folder.PathOf("PART_O0001.NC"));
}

// Two program file names for one file on disk would let the second program overwrite the first
// with every write succeeding: the split refuses the shared name before it writes anything, so
// the proof never has to catch it.
TEST(SplitProofTest, TwoNamesForOneFileAreRefusedBeforeTheProof) {
    ScratchFolder folder;
    const std::string first = folder.PathOf("PART_O0001.NC");
    test::WriteBytes(first, "");
    std::filesystem::create_hard_link(first, folder.PathOf("PART_O0002.NC"));
    test::WriteBytes(folder.PathOf(test::kInputName), "O1\nG1\nM30\nO2\nG2\nM30\n");
    SplitSettings settings = DefaultSettings();
    settings.inputPath = folder.PathOf(test::kInputName);

    test::RecordingInteraction interaction;
    EXPECT_FALSE(SplitPrograms(settings, interaction));
    EXPECT_EQ(interaction.writeFailures, std::vector<std::string>{first});
    EXPECT_TRUE(interaction.proofFailures.empty());
    EXPECT_FALSE(interaction.listShown);
    EXPECT_EQ(test::ReadBytes(first), "");
}

// The quick proof takes the bytes as the split wrote them. A file that holds the same text in
// other bytes (LF line ends; a Ctrl-Z with more after it) is not proven by it, and the full
// comparison, which reads it in text mode, still accepts it.
TEST(SplitProofTest, TheQuickProofTakesTheBytesAsWritten) {
    ScratchFolder folder;
    SplitSettings settings = DefaultSettings();
    settings.textBefore = "%\n";
    settings.textAfter = "%\n";
    settings = SplitSample(folder, "HEAD\nO1\nG1\nM30\nO2\nG2\nM30\n", settings);
    platform::TextDigest read;  // what the split took of its input
    read.Add("HEAD\r\nO1\r\nG1\r\nM30\r\nO2\r\nG2\r\nM30\r\n");
    const platform::Digest expected = read.Finish();
    EXPECT_TRUE(ProvenByDigest(settings, expected));

    for (const std::string bytes : {"%\nO2\nG2\nM30\n%\n", "%\r\nO2\r\nG2\r\nM30\r\n%\r\n\x1aMORE"}) {
        SCOPED_TRACE(bytes);
        test::WriteBytes(folder.PathOf("PART_O0002.NC"), bytes);
        EXPECT_FALSE(ProvenByDigest(settings, expected));
        EXPECT_EQ(UnprovenFile(settings), "");
    }
    test::WriteBytes(folder.PathOf("PART_O0002.NC"), "%\r\nO2\r\nG3\r\nM30\r\n%\r\n");
    EXPECT_FALSE(ProvenByDigest(settings, expected));
    EXPECT_EQ(UnprovenFile(settings), folder.PathOf("PART_O0002.NC"));
}

TEST(MergeProgramsTest, InputPathBehindARemainderFile) {
    const std::string sep(1, platform::PathSeparator());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PART_etc.NC", "PART.NC"},      {"PART_etc", "PART"},
        {"A_etc.B.C", "A.B.C"},          {".PART_etc", ".PART"},
        {"A_etc_etc.NC", "A_etc.NC"},    {"PART.NC", ""},
        {"PART.NC_etc", ""},             {"NC_etc.V2" + sep + "PART.NC", ""},
        {"NC.V2" + sep + "PART_etc.NC", "NC.V2" + sep + "PART.NC"},
    };
    for (const auto& [remainder, input] : cases) EXPECT_EQ(InputPathOfRemainder(remainder), input) << remainder;
}

}  // namespace
}  // namespace tesslin
