// Long lines, every byte value, outputs beside the input, numbers seen twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/path.h"
#include "split_fixture.h"

namespace tesslin {
namespace {

using test::DefaultSettings;
using test::OnDisk;
using test::RunSplit;
using test::ScratchFolder;

// The default text before and text after are both this, so it opens a program and stands again
// behind its end code.
const std::string kFrame = "%\r\n";

// The line the remainder gets for each program start, even for a number already seen: 7 gives "(
// INSERT PROGRAM NUMBER = 0007 )".
std::string Comment(int number) {
    char text[64];
    std::snprintf(text, sizeof text, "( INSERT PROGRAM NUMBER = %04d )\n", number);
    return text;
}

struct TextCase {
    std::string name;
    std::string input;
    std::map<std::string, std::string> expected;  // as text
};

// Compares the whole map of files, so an unexpected extra file fails a case as surely as a missing
// one or a wrong byte. Expected texts go through OnDisk first, because the outcome holds raw
// bytes.
void RunTextCases(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const test::SplitOutcome outcome = RunSplit(folder, c.input, DefaultSettings());
        EXPECT_TRUE(outcome.result);
        std::map<std::string, std::string> expected;
        for (const auto& [name, text] : c.expected) expected[name] = OnDisk(text);
        EXPECT_EQ(outcome.files, expected);
    }
}

// A line longer than a 511-byte piece is still one line.
TEST(SplitLongLinesTest, LongLinesKeepTheirLineEnds) {
    std::vector<TextCase> cases;
    // With its LF, a line of 510 bytes just fills one 511-byte piece; at 511 and 1022 the LF falls
    // alone into the next piece.
    for (std::size_t length : {510u, 511u, 512u, 1022u, 1023u, 5000u}) {
        const std::string line(length, 'X');
        cases.push_back({"outside programs, length " + std::to_string(length), line + "\nY\n",
                         {{"PART_etc.NC", line + "\nY\n"}}});
        cases.push_back({"inside a program, length " + std::to_string(length), "O1\n" + line + "\nM30\n",
                         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\n" + line + "\nM30\n" + kFrame}}});
    }
    RunTextCases(cases);
}

TEST(SplitLongLinesTest, CodesAreFoundAnywhereInALongLine) {
    std::vector<TextCase> cases;
    // The code at every place around the first piece border, and far behind it.
    for (std::size_t before : {505u, 508u, 509u, 510u, 511u, 512u, 3000u}) {
        // After 508 bytes M30 ends exactly with the first 511; after 509 the border cuts it into
        // "M3" and "0", after 510 into "M" and "30"; after 511 it opens the second piece.
        const std::string line = std::string(before, 'X') + "M30" + std::string(20, 'Y');
        cases.push_back({"code after " + std::to_string(before) + " bytes", "O1\n" + line + "\nZ\n",
                         {{"PART_etc.NC", Comment(1) + "Z\n"}, {"PART_O0001.NC", kFrame + "O1\n" + line + "\n" + kFrame}}});
    }
    RunTextCases(cases);
}

// The first 511 bytes decide whether a line starts a program and with which number. Behind 509
// blanks the O is byte 510 and the 7 byte 511, so program 7 starts; behind 510 blanks the O is the
// last byte looked at and the number reads as 0. Behind 600 blanks no address is seen at all.
TEST(SplitLongLinesTest, OnlyTheBeginningOfALineStartsAProgram) {
    const std::string x511(511, 'X');
    const std::string blanks(600, ' ');
    const std::string blanks509(509, ' ');
    const std::string blanks510(510, ' ');
    const std::string longStart = "O12" + std::string(600, 'A');
    RunTextCases({
        {"an address right after the first piece, outside programs", x511 + "O7\n",
         {{"PART_etc.NC", x511 + "O7\n"}}},
        {"an address right after the first piece, inside a program", "O1\n" + x511 + "O2\nM30\n",
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\n" + x511 + "O2\nM30\n" + kFrame}}},
        {"blanks longer than the first piece, then an address", blanks + "O7\n",
         {{"PART_etc.NC", blanks + "O7\n"}}},
        {"inside a program: blanks longer than the first piece, then an address", "O1\n" + blanks + "O7\nM30\n",
         {{"PART_etc.NC", Comment(1)}, {"PART_O0001.NC", kFrame + "O1\n" + blanks + "O7\nM30\n" + kFrame}}},
        {"inside a program: the address and its number within the first piece", "O1\n" + blanks509 + "O7\nM30\n",
         {{"PART_etc.NC", Comment(1) + Comment(7)},
          {"PART_O0001.NC", kFrame + "O1\n" + kFrame},
          {"PART_O0007.NC", kFrame + blanks509 + "O7\nM30\n" + kFrame}}},
        // The number is read from the first 511 bytes only, as from the first piece.
        {"inside a program: the address as the last byte of the first piece", "O1\n" + blanks510 + "O7\nM30\n",
         {{"PART_etc.NC", Comment(1) + Comment(0)},
          {"PART_O0001.NC", kFrame + "O1\n" + kFrame},
          {"PART_O0000.NC", kFrame + blanks510 + "O7\nM30\n" + kFrame}}},
        {"a long start line goes whole into its program", longStart + "\nM30\n",
         {{"PART_etc.NC", Comment(12)}, {"PART_O0012.NC", kFrame + longStart + "\nM30\n" + kFrame}}},
    });
}

// NUL and every other byte value reach the output unchanged.
TEST(SplitBytesTest, EveryByteValuePasses) {
    using namespace std::string_literals;
    // The 253 values stay in rising order, which holds neither "M30" nor "M98", and the first is
    // NUL rather than the address. So a line of them neither starts nor ends a program; the M30
    // added to the second one does.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != '\r' && b != 0x1A) all += static_cast<char>(b);
    }
    // The s suffix keeps the bytes behind a NUL, where a plain literal turned into a string would
    // stop. A line of NUL and LF is not empty, so it goes to the remainder.
    RunTextCases({
        {"NUL bytes inside and at the start of lines",
         "Q\0R\n"s + "O1\0 (A)\n"s + "A\0B\n"s + "\0M30\n"s + "\0\n"s,
         {{"PART_etc.NC", "Q\0R\n"s + Comment(1) + "\0\n"s},
          {"PART_O0001.NC", kFrame + "O1\0 (A)\n"s + "A\0B\n"s + "\0M30\n"s + kFrame}}},
        {"all byte values but the line end and Ctrl-Z", "O2\n" + all + "\n" + all + "M30\n",
         {{"PART_etc.NC", Comment(2)}, {"PART_O0002.NC", kFrame + "O2\n" + all + "\n" + all + "M30\n" + kFrame}}},
    });
}

// A dot in a folder name does not move the outputs out of the input's folder.
TEST(SplitOutputPathTest, OutputsStayBesideTheInput) {
    ScratchFolder root;
    const std::string folder = root.PathOf("NC.V2");
    test::MakeFolder(folder);
    const char sep = platform::PathSeparator();
    struct Case {
        const char* inputName;
        const char* remainderName;
        const char* programName;
    };
    // The three inputs share the folder, but their output names differ, so no case overwrites
    // another's files.
    for (const Case& c : {Case{"PART.NC", "PART_etc.NC", "PART_O0010.NC"}, Case{"PART", "PART_etc", "PART_O0010"},
                          Case{".PART", ".PART_etc", ".PART_O0010"}}) {
        SCOPED_TRACE(c.inputName);
        const std::string input = folder + sep + c.inputName;
        test::WriteBytes(input, "O10\nM30\n");
        SplitSettings settings = DefaultSettings();
        settings.inputPath = input;
        test::RecordingInteraction interaction;
        EXPECT_TRUE(SplitPrograms(settings, interaction));
        EXPECT_EQ(test::ReadBytes(folder + sep + c.remainderName), OnDisk(Comment(10)));
        EXPECT_EQ(test::ReadBytes(folder + sep + c.programName), OnDisk(kFrame + "O10\nM30\n" + kFrame));
        EXPECT_EQ(interaction.listed, std::vector<std::string>{folder + sep + c.programName});
    }
    // Had the name part gone before the first dot of the whole path, an entry such as "NC_etc.V2"
    // would lie here as well.
    EXPECT_EQ(root.Names(), std::vector<std::string>{"NC.V2"});
}

// A number seen again continues this run's file for it; the list names it once.
TEST(SplitRepeatedNumberTest, SecondProgramIsAppended) {
    // A start line that meets an open program first writes the text after to it, then the text
    // before anew, so two frames stand between the parts even when the number is the same. The end
    // of the input writes no text after, so a last program without an end code lacks its closing
    // frame. "O0001" and "O1" give the same number and thus the same file, but the line itself is
    // kept as written.
    RunTextCases({
        {"one after the other", "O1\nA\nM30\nO1\nB\nM30\n",
         {{"PART_etc.NC", Comment(1) + Comment(1)},
          {"PART_O0001.NC", kFrame + "O1\nA\nM30\n" + kFrame + kFrame + "O1\nB\nM30\n" + kFrame}}},
        {"the same number starts while it is open", "O1\nA\nO1\nB\n",
         {{"PART_etc.NC", Comment(1) + Comment(1)},
          {"PART_O0001.NC", kFrame + "O1\nA\n" + kFrame + kFrame + "O1\nB\n"}}},
        {"with another program between", "O1\nA\nM30\nO2\nB\nM30\nO0001\nC\nM30\n",
         {{"PART_etc.NC", Comment(1) + Comment(2) + Comment(1)},
          {"PART_O0001.NC", kFrame + "O1\nA\nM30\n" + kFrame + kFrame + "O0001\nC\nM30\n" + kFrame},
          {"PART_O0002.NC", kFrame + "O2\nB\nM30\n" + kFrame}}},
    });

    ScratchFolder folder;
    // Both numbers come twice but are listed once, in order of first use.
    const test::SplitOutcome outcome = RunSplit(folder, "O1\nM30\nO2\nM30\nO1\nM30\nO2\nM30\n", DefaultSettings());
    EXPECT_EQ(outcome.listed, (std::vector<std::string>{"PART_O0001.NC", "PART_O0002.NC"}));
}

// The text after may hold a Ctrl-Z: the second program still goes behind all of the first.
TEST(SplitRepeatedNumberTest, AppendedAfterACtrlZInTheTextAfter) {
    ScratchFolder folder;
    SplitSettings settings = DefaultSettings();
    // Read as text, the file would seem to end at the Ctrl-Z, so appending must go by its real
    // end. The "<" also ends the hex escape; a letter from a to f in its place would be taken as
    // part of it.
    settings.textAfter = "\x1a<end>\n";
    const test::SplitOutcome outcome = RunSplit(folder, "O1\nA\nM30\nO1\nB\nM30\n", settings);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.files.at("PART_O0001.NC"),
              OnDisk(kFrame + "O1\nA\nM30\n\x1a<end>\n" + kFrame + "O1\nB\nM30\n\x1a<end>\n"));
}

// Files from an earlier run are replaced at their first use in this run; others stay.
TEST(SplitRepeatedNumberTest, FilesOfAnEarlierRunAreReplaced) {
    ScratchFolder folder;
    test::WriteBytes(folder.PathOf("PART_etc.NC"), "OLD REMAINDER\r\n");
    test::WriteBytes(folder.PathOf("PART_O0001.NC"), "OLD PROGRAM 1\r\n");
    test::WriteBytes(folder.PathOf("PART_O0099.NC"), "OLD PROGRAM 99\r\n");
    // Number 1 starts twice: the first start drops the old content, the second adds to the new.
    // Number 99 is not in the input, so its file is neither touched nor listed.
    const test::SplitOutcome outcome = RunSplit(folder, "O1\nA\nM30\nO1\nB\nM30\n", DefaultSettings());
    EXPECT_TRUE(outcome.result);
    const std::map<std::string, std::string> expected = {
        {"PART_etc.NC", OnDisk(Comment(1) + Comment(1))},
        {"PART_O0001.NC", OnDisk(kFrame + "O1\nA\nM30\n" + kFrame + kFrame + "O1\nB\nM30\n" + kFrame)},
        {"PART_O0099.NC", "OLD PROGRAM 99\r\n"},
    };
    EXPECT_EQ(outcome.files, expected);
    EXPECT_EQ(outcome.listed, std::vector<std::string>{"PART_O0001.NC"});
}

}  // namespace
}  // namespace tesslin
