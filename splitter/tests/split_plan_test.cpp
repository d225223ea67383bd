#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "split_fixture.h"
#include "tesslin/output_path.h"
#include "tesslin/split_plan.h"

namespace tesslin {
namespace {

using test::DefaultSettings;
using test::ScratchFolder;

// A main program that calls its subprogram in the middle: the default return code ends it there.
const std::string kMainAndSub =
    "%\r\nO0100 (FACE TOP)\r\nG90 G54\r\nM98 P0200 L4\r\nG0 Z100.\r\nM30\r\nO0200 (POCKET)\r\nG91 Z-1.\r\nM99\r\n%\r\n";

// How much of the input is read at a time.
constexpr std::size_t kBlock = 256 * 1024;

std::string Filler(std::size_t size, char c) { return std::string(size, c); }

SplitPlan Plan(const ScratchFolder& folder, const std::string& input, PlanDetail detail = PlanDetail::Names) {
    test::WriteBytes(folder.PathOf(test::kInputName), input);
    SplitSettings settings = DefaultSettings();
    settings.inputPath = folder.PathOf(test::kInputName);
    SplitPlan plan;
    EXPECT_TRUE(PlanSplit(settings, plan, detail));
    return plan;
}

struct PlanCase {
    const char* name;
    std::string input;
    std::vector<std::string> programs;  // "O0100 (FACE TOP)"
    std::vector<std::string> warnings;
};

TEST(SplitPlanTest, ProgramsAndWarnings) {
    const std::vector<PlanCase> cases = {
        {"main program calling a subprogram", kMainAndSub,
         {"O0100 (FACE TOP)", "O0200 (POCKET)"},
         {"O0100 ends at M98 and 2 blocks after it go to the remainder file"}},
        {"one block after the call", "O0100\nM98 P0200\nM30\n", {"O0100"},
         {"O0100 ends at M98 and 1 block after it goes to the remainder file"}},
        {"only empty lines, comments and tape marks after the call",
         "O0100\nM98 P0200\n\n  (RETRACT)\n %\n \t\nO0200\nM30\n", {"O0100", "O0200"}, {}},
        {"the end code on the calling line", "O0100\nM98 M30\nG0 X0\n", {"O0100"}, {}},
        {"blocks after the end code", "O0100\nM30\nG0 X0\n", {"O0100"}, {}},
        {"no program", "%\nG90\nG0 X0\n%\n", {}, {"no program found: no line starts with O"}},
        {"a repeated number", "O0100 (A)\nM30\nO0200\nM30\nO0100 (B)\nM30\n", {"O0100 (A)", "O0200"},
         {"O0100 appears 2 times; its programs are appended into one file"}},
        {"an unclosed comment names the program", "O0007 (ROUGH\nM30\n", {"O0007 (ROUGH"}, {}},
        // Lines that cross the input's read blocks.
        {"a call split by a read block", "O0100\nG1 X" + Filler(kBlock - 12, '1') + "M98 P2\nG0\n", {"O0100"},
         {"O0100 ends at M98 and 1 block after it goes to the remainder file"}},
        {"a tape mark after blanks of several blocks", "O0100\nM98 P2\n" + Filler(3 * kBlock, ' ') + "%\nO0200\nM30\n",
         {"O0100", "O0200"}, {}},
        {"a block after blanks of several blocks", "O0100\nM98 P2\n" + Filler(3 * kBlock, ' ') + "%1\n",
         {"O0100"}, {"O0100 ends at M98 and 1 block after it goes to the remainder file"}},
        {"a start line whose head crosses a read block", Filler(kBlock - 4, 'G') + "\nO0100 (NAME)\nM30\n",
         {"O0100 (NAME)"}, {}},
        // The end code later on the calling line: cut by the split's read block (its first byte the
        // block's last, the line ends read as CR LF), and a block further on.
        {"the end code behind the call, cut by a read block",
         "O0100\r\nM98 P2 " + Filler(kBlock - 16, '1') + " M30\r\nG0\r\n", {"O0100"}, {}},
        {"the end code behind the call, a block further on", "O0100\nM98 P2 " + Filler(kBlock, '1') + " M30\nG0\n",
         {"O0100"}, {}},
        {"line ends of either kind in one file", "O0100\r\nG0\nM98 P2\r\nG1\n%\r\nO0200 (B)\nM30\r\n",
         {"O0100", "O0200 (B)"}, {"O0100 ends at M98 and 1 block after it goes to the remainder file"}},
        // Nothing after a Ctrl-Z is split, here in a later read block.
        {"a Ctrl-Z ends the text", "O0100\nM98 P2\n" + Filler(kBlock, ' ') + "\x1a" "G0\nO0200\nM30\n", {"O0100"}, {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        // The list's pass and the split's first one find the same programs; the list warns of
        // everything, the first pass of all but where programs end, and the split, which finds
        // those as it writes, reports what the list says.
        std::vector<std::string> namesWarnings;
        for (const std::string& warning : c.warnings) {
            if (warning.find(" ends at ") == std::string::npos) namesWarnings.push_back(warning);
        }
        for (const PlanDetail detail : {PlanDetail::Names, PlanDetail::CompareExisting}) {
            const SplitPlan plan = Plan(folder, c.input, detail);
            std::vector<std::string> programs;
            for (const PlannedFile& program : plan.programs) {
                programs.push_back(ProgramLabel(program.number) + (program.name.empty() ? "" : " " + program.name));
            }
            EXPECT_EQ(programs, c.programs);
            EXPECT_EQ(plan.warnings, detail == PlanDetail::Names ? namesWarnings : c.warnings);
        }
        const test::SplitOutcome outcome = test::RunSplit(folder, c.input, DefaultSettings());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.interaction.warnings, c.warnings);
    }
}

// An empty end code ends every program at its first line; one that holds the return code still
// ends there and leaves the blocks after it to the remainder file.
TEST(SplitPlanTest, EmptyEndCode) {
    const std::string inputs[] = {
        "O0100 M98 P2\nG0\nO0200\nG1\n",
        // The return code cut by the split's read block, and a block further on.
        "O0100 " + Filler(kBlock - 8, '1') + " M98 P2\r\nG0\r\nO0200\r\nG1\r\n",
        "O0100 " + Filler(kBlock, '1') + " M98 P2\nG0\nO0200\nG1\n",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        ScratchFolder folder;
        test::WriteBytes(folder.PathOf(test::kInputName), input);
        SplitSettings settings = DefaultSettings();
        settings.inputPath = folder.PathOf(test::kInputName);
        settings.endCode.clear();
        const std::vector<std::string> warning = {"O0100 ends at M98 and 1 block after it goes to the remainder file"};
        for (const PlanDetail detail : {PlanDetail::Names, PlanDetail::CompareExisting}) {
            SplitPlan plan;
            ASSERT_TRUE(PlanSplit(settings, plan, detail));
            EXPECT_EQ(plan.programCount, 2);
            EXPECT_EQ(plan.warnings, detail == PlanDetail::Names ? std::vector<std::string>{} : warning);
        }
        const test::SplitOutcome outcome = test::RunSplit(folder, input, settings);
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.interaction.warnings, warning);
    }
}

// What the plan says each file will hold is what the split writes: the sizes match, and a plan
// made after the split finds every file the same.
TEST(SplitPlanTest, MatchesWhatTheSplitWrites) {
    const std::vector<std::string> inputs = {
        kMainAndSub,
        "O0100\nM30\nO0200\nM30\nO0100\nG0\n",  // repeated number, last program left open
        "\n\nO0001\n\nG1\nM30\n\n%\n",             // empty lines inside and outside programs
        "O0001\nG1 X" + std::string(700, '1') + " M30\nO0002\nM30",  // a long line, no last line end
        "O0001\r\nG1\r\n\x1a" "O0002\r\n",         // Ctrl-Z ends the text
        // The end code split by a read block, in a line of several blocks, with either line end.
        "O0001\nG1 X" + Filler(kBlock - 12, '1') + "M30 " + Filler(2 * kBlock, '2') + "\nG0\n",
        "O0001\r\nG1 X" + Filler(kBlock - 12, '1') + "M30\r\nG0\r\n",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 40));
        ScratchFolder folder;
        const SplitPlan before = Plan(folder, input, PlanDetail::CompareExisting);
        const test::SplitOutcome outcome = test::RunSplit(folder, input, DefaultSettings());
        ASSERT_TRUE(outcome.result);
        const SplitPlan after = Plan(folder, input, PlanDetail::CompareExisting);

        std::vector<PlannedFile> planned = before.programs;
        planned.push_back(before.remainder);
        ASSERT_EQ(planned.size(), outcome.files.size());
        for (std::size_t i = 0; i < planned.size(); ++i) {
            const std::string bytes = test::ReadBytes(planned[i].path);
            EXPECT_EQ(planned[i].bytes, bytes.size()) << planned[i].path;
            EXPECT_EQ(planned[i].existing, PlannedFile::Existing::New);
            const PlannedFile& again = i < after.programs.size() ? after.programs[i] : after.remainder;
            EXPECT_EQ(again.existing, PlannedFile::Existing::Same) << again.path;
        }
    }
}

// A split's own first pass passes over lines in whole stretches up to the next that may start a
// program: across many read blocks it finds the same programs as the list, which looks at every
// line, and the same program files as the split writes; the split warns as the list does.
TEST(SplitPlanTest, FirstPassAgreesAcrossReadBlocks) {
    std::string input = "%\r\n";
    for (int n = 1; n <= 60; ++n) {
        input += "O" + std::to_string(n) + " (P" + std::to_string(n) + ")\r\n";
        for (int i = 0; i < 1000 + 37 * n; ++i) input += "G1 X" + std::to_string(i) + " Y2.0 (TOOL O)\r\n";
        if (n % 7 == 0) input += "M98 P9000\r\nG0 Z100.\r\n";
        // Some programs end at the next start line, some glue their M30 to it.
        input += n % 11 == 0 ? "M30" : n % 5 == 0 ? "" : "M30\r\n";
        if (n % 13 == 0) input += "O" + std::to_string(n - 1) + "\r\nM30\r\n";
    }
    ScratchFolder folder;
    const SplitPlan quick = Plan(folder, input);
    const SplitPlan full = Plan(folder, input, PlanDetail::CompareExisting);
    EXPECT_GT(input.size(), 4u * 256 * 1024);
    EXPECT_EQ(quick.programCount, full.programCount);
    std::vector<std::string> planned;
    for (const PlannedFile& program : quick.programs) planned.push_back(program.path);
    std::vector<std::string> fullPaths;
    for (const PlannedFile& program : full.programs) fullPaths.push_back(program.path);
    EXPECT_EQ(planned, fullPaths);
    // The calls with blocks after them, and the repeats; the start lines glued to an M30 start
    // nothing (12, 23, 34, 45, 56: the call in 56 and the first 12 are gone with them).
    EXPECT_EQ(full.warnings.size(), 7u + 3u);

    const test::SplitOutcome outcome = test::RunSplit(folder, input, DefaultSettings());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.interaction.warnings, full.warnings);
    std::vector<std::string> written;
    for (const PlannedFile& program : quick.programs) written.push_back(test::ReadBytes(program.path).empty() ? "" : program.path);
    EXPECT_EQ(written, planned);
    EXPECT_EQ(outcome.files.size(), quick.programs.size() + 1);
}

TEST(SplitPlanTest, ExistingFilesCompareByContent) {
    ScratchFolder folder;
    test::RunSplit(folder, kMainAndSub, DefaultSettings());
    const std::string program = folder.PathOf("PART_O0100.NC");
    std::string edited = test::ReadBytes(program);
    edited[edited.size() - 3] = 'X';  // same size, other bytes
    test::WriteBytes(program, edited);
    test::WriteBytes(folder.PathOf("PART_O0200.NC"), "%\r\n");
    std::filesystem::remove(folder.PathOf("PART_etc.NC"));

    const SplitPlan plan = Plan(folder, kMainAndSub, PlanDetail::CompareExisting);
    ASSERT_EQ(plan.programs.size(), 2u);
    EXPECT_EQ(plan.programs[0].existing, PlannedFile::Existing::Differs);
    EXPECT_EQ(plan.programs[1].existing, PlannedFile::Existing::Differs);
    EXPECT_EQ(plan.remainder.existing, PlannedFile::Existing::New);
    EXPECT_EQ(plan.programs[0].lines, 5u);  // text before, three lines of the program, text after
}

// An output name that would write through to another file is warned about by the plan and refused
// by the split before any output is written.
TEST(SplitPlanTest, UnsafeOutputNamesAreRefusedBeforeWriting) {
    struct Case {
        const char* name;
        const char* output;
        void (*make)(const std::string& other, const std::string& output);
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"hard-linked remainder", "PART_etc.NC",
         [](const std::string& other, const std::string& output) { std::filesystem::create_hard_link(other, output); },
         "remainder file PART_etc.NC has 2 hard links; the split will not write it"},
        {"two program names for one file", "PART_O0200.NC",
         [](const std::string& other, const std::string& output) { std::filesystem::create_hard_link(other, output); },
         "O0200: PART_O0200.NC has 2 hard links; the split will not write it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string other = folder.PathOf("OTHER.NC");
        test::WriteBytes(other, "keep me\r\n");
        c.make(other, folder.PathOf(c.output));
        const SplitPlan plan = Plan(folder, kMainAndSub);
        EXPECT_EQ(plan.warnings.back(), c.warning);

        const test::SplitOutcome outcome = test::RunSplit(folder, kMainAndSub, DefaultSettings());
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.interaction.writeFailures, std::vector<std::string>{folder.PathOf(c.output)});
        EXPECT_FALSE(outcome.interaction.listShown);
        EXPECT_EQ(test::ReadBytes(other), "keep me\r\n");
        EXPECT_FALSE(test::Exists(folder.PathOf("PART_O0100.NC")));
        EXPECT_EQ(test::Exists(folder.PathOf("PART_etc.NC")), std::string(c.output) == "PART_etc.NC");
    }
}

TEST(SplitPlanTest, AFolderWhereAnOutputGoesIsWarnedAbout) {
    ScratchFolder folder;
    test::MakeFolder(folder.PathOf("PART_O0200.NC"));
    EXPECT_EQ(Plan(folder, kMainAndSub).warnings.back(), "O0200: PART_O0200.NC is a folder; the split will not write it");
}

TEST(SplitPlanTest, UnreadableInput) {
    ScratchFolder folder;
    SplitSettings settings = DefaultSettings();
    settings.inputPath = folder.PathOf("MISSING.NC");
    SplitPlan plan;
    EXPECT_FALSE(PlanSplit(settings, plan, PlanDetail::Names));
}

}  // namespace
}  // namespace tesslin
