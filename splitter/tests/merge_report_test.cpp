// The merge's report: which programs differ from the original, and by how many lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_diff.h"
#include "split_fixture.h"
#include "tesslin/merge_report.h"

namespace tesslin {
namespace {

using Kind = ProgramDifference::Kind;

std::vector<std::uint64_t> Lines(const std::string& letters) {
    std::vector<std::uint64_t> lines;
    for (const char c : letters) lines.push_back(LineHash(std::string(1, c) + "\n"));
    return lines;
}

TEST(LineDiffTest, CountsEachRunOfDifferencesByItsLargerSide) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t lines;
    } cases[] = {
        {"abcdef", "abcdef", 0},
        {"abcdef", "aXcYeZ", 3},       // three lines edited, one apart from the other
        {"abcdef", "abcdefgh", 2},     // added at the end
        {"abcdef", "cdef", 2},         // removed at the start
        {"abcdef", "aXYbcdf", 3},      // two added after a, e removed: runs of 2 and 1
        {"abcdef", "aXXXcdef", 3},     // one line became three
        {"abc", "", 3},
        {"", "ab", 2},
        {"xaaaaaaaaay", "yaaaaaaaaax", 2},  // first and last swapped: the long middle stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(DifferingLines(Lines(c.a), Lines(c.b)), c.lines);
        EXPECT_EQ(DifferingLines(Lines(c.b), Lines(c.a)), c.lines);
    }
}

TEST(LineDiffTest, BeyondTheBoundCountsTheStretchBetweenTheFirstAndLastDifference) {
    // Five edited lines need ten steps: within a bound of ten they are traced; with nine, the
    // stretch from the first difference to the last (b to j: 9 lines) counts.
    EXPECT_EQ(DifferingLines(Lines("abcdefghi"), Lines("aBcDeFgHi"), 10), 4u);
    EXPECT_EQ(DifferingLines(Lines("abcdefghij"), Lines("aBcDeFgHiJ"), 10), 5u);
    EXPECT_EQ(DifferingLines(Lines("abcdefghij"), Lines("aBcDeFgHiJ"), 9), 9u);
}

TEST(LineDiffTest, ThousandsOfLinesWithAFewEdits) {
    std::vector<std::uint64_t> a;
    for (int i = 0; i < 20000; ++i) a.push_back(LineHash("N" + std::to_string(i) + "\n"));
    std::vector<std::uint64_t> b = a;
    b[100] = LineHash("edited\n");
    b.erase(b.begin() + 15000);
    b.insert(b.begin() + 19000, LineHash("added\n"));
    EXPECT_EQ(DifferingLines(a, b), 3u);
}

std::string Describe(const std::vector<ProgramDifference>& differences) {
    std::string text;
    for (const ProgramDifference& d : differences) {
        const char* kind = d.kind == Kind::Edited ? "edited" : d.kind == Kind::Added ? "added"
                         : d.kind == Kind::Missing ? "missing" : "outside";
        text += std::string(kind) + " " + std::to_string(d.number);
        if (d.kind == Kind::Edited || d.kind == Kind::Outside) text += " " + std::to_string(d.lines);
        text += ";";
    }
    return text;
}

const char kOriginal[] =
    "%\n"
    "O0100 (MAIN)\n"
    "G90 G54\n"
    "M98 P0200 L4\n"
    "O0200 (SUB)\n"
    "G01 X1.\n"
    "G01 Y1.\n"
    "G01 X0.\n"
    "G01 Y0.\n"
    "M99\n"
    "M30\n"
    "O0300\n"
    "G00 Z50.\n"
    "M30\n"
    "%\n";

TEST(MergeReportTest, ProgramByProgram) {
    struct Case {
        const char* name;
        std::string merged;
        const char* expected;
    } cases[] = {
        {"identical", kOriginal, ""},
        {"three lines edited",
         "%\nO0100 (MAIN)\nG90 G54\nM98 P0200 L4\nO0200 (SUB)\nG01 X2.\nG01 Y2.\nG01 X0.\nG01 Y0.5\nM99\nM30\n"
         "O0300\nG00 Z50.\nM30\n%\n",
         "edited 200 3;"},
        {"a program added", std::string(kOriginal, sizeof kOriginal - 3) + "O2000\nM30\n%\n", "added 2000;"},
        {"a program missing",
         "%\nO0100 (MAIN)\nG90 G54\nM98 P0200 L4\nO0200 (SUB)\nG01 X1.\nG01 Y1.\nG01 X0.\nG01 Y0.\nM99\nM30\n%\n",
         "missing 300;"},
        {"a line outside programs", std::string(kOriginal) + "(END)\n", "outside 0 1;"},
        {"empty lines outside programs are dropped by a split", std::string("\n\n") + kOriginal, ""},
        {"programs in another order",
         "%\nO0300\nG00 Z50.\nM30\nO0100 (MAIN)\nG90 G54\nM98 P0200 L4\nO0200 (SUB)\nG01 X1.\nG01 Y1.\nG01 X0.\n"
         "G01 Y0.\nM99\nM30\n%\n",
         "outside 0 2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(CompareByProgram(test::DefaultSettings(), c.merged, kOriginal)), c.expected);
    }
}

TEST(MergeReportTest, ARepeatedNumberIsMatchedInOrder) {
    const std::string original = "O0010\nA\nM30\nO0010\nB\nM30\nO0010\nC\nM30\n";
    EXPECT_EQ(Describe(CompareByProgram(test::DefaultSettings(), "O0010\nA\nM30\nO0010\nB2\nM30\nO0010\nC\nM30\n", original)),
              "edited 10 1;");
    EXPECT_EQ(Describe(CompareByProgram(test::DefaultSettings(), "O0010\nA\nM30\nO0010\nB\nM30\n", original)),
              "missing 10;");
    EXPECT_EQ(Describe(CompareByProgram(test::DefaultSettings(), original + "O0010\nD\nM30\n", original)), "added 10;");
}

TEST(MergeReportTest, ProgramsAreFoundByTheSettings) {
    // With the address ":" and the end code "M02", "O" lines start nothing and M30 ends nothing.
    SplitSettings settings = test::DefaultSettings();
    settings.programAddress = ":";
    settings.endCode = "M02";
    const std::string original = ":1\nO5\nM30\nX1\nM02\n:2\nY1\nM02\n";
    EXPECT_EQ(Describe(CompareByProgram(settings, ":1\nO5\nM30\nX9\nM02\n:2\nY1\nM02\n", original)), "edited 1 1;");
    // A line edited after the end code of a program lies outside it.
    EXPECT_EQ(Describe(CompareByProgram(settings, ":1\nO5\nM30\nX1\nM02\nZ\n:2\nY1\nM02\n", original)), "outside 0 1;");
    // The last line without its line end differs from the same line with one.
    EXPECT_EQ(Describe(CompareByProgram(settings, ":1\nO5\nM30\nX1\nM02\n:2\nY1\nM02", original)), "edited 2 1;");
}

TEST(MergeReportTest, FilesAreReadInTextMode) {
    test::ScratchFolder folder;
    const std::string merged = folder.PathOf("P_merged.NC");
    const std::string original = folder.PathOf("P.NC");
    test::WriteBytes(original, "O0001\r\nX1\r\nM30\r\nO0002\r\nY1\r\nM30\r\n");
    test::WriteBytes(merged, "O0001\nX1\nM30\r\nO0002\r\nY2\r\nM30\r\n");
    std::vector<ProgramDifference> differences;
    ASSERT_TRUE(CompareFilesByProgram(test::DefaultSettings(), merged, original, differences));
    EXPECT_EQ(Describe(differences), "edited 2 1;");
    EXPECT_FALSE(CompareFilesByProgram(test::DefaultSettings(), merged, folder.PathOf("NONE.NC"), differences));
}

}  // namespace
}  // namespace tesslin
