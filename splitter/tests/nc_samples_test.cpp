// Real NC files (see data/nc-samples/README.md) split as their structure says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/path.h"
#include "split_fixture.h"

namespace tesslin {
namespace {

using test::OnDisk;
using test::ScratchFolder;

// The text expected before and after the program in each program file. It carries a CR of its own,
// unlike the % lines of the samples, which end in a bare LF.
const std::string kFrame = "%\r\n";

// Each line keeps its line end, so joining all of them gives the text back. "A\nB" gives "A\n" and
// "B"; a line end at the very end adds no empty line, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lineFeed = text.find('\n', start);
        const std::size_t end = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Lines first..last (counted from 1), joined; with `dropEmpty` without the empty ones.
std::string Join(const std::vector<std::string>& lines, std::size_t first, std::size_t last, bool dropEmpty = false) {
    // `first` must be at least 1, since i - 1 is the index; a `last` beyond the end is cut to the
    // number of lines. Only a bare "\n" counts as empty, so a line of blanks stays. Dropping is
    // meant for the remainder file: a split keeps the empty lines inside programs.
    std::string text;
    for (std::size_t i = first; i <= last && i <= lines.size(); ++i) {
        if (dropEmpty && lines[i - 1] == "\n") continue;
        text += lines[i - 1];
    }
    return text;
}

std::string Sample(const std::string& name) {
    return test::ReadBytes(test::SamplesFolder() + platform::PathSeparator() + name);
}

test::SplitOutcome SplitSample(const ScratchFolder& folder, const std::string& bytes) {
    return test::RunSplit(folder, bytes, test::DefaultSettings());
}

TEST(NcSamplesTest, LicenceTravelsWithTheSamples) {
    EXPECT_NE(Sample("LICENSE").find("MIT License"), std::string::npos);
}

// One program O01234 between % lines; after its M30 (with a trailing blank) a local subprogram
// ending in M99 follows outside any program.
TEST(NcSamplesTest, ProgramWithTrailingSubprogram) {
    const std::string bytes = Sample("sample-colors.nc");
    const std::vector<std::string> lines = Lines(bytes);
    ASSERT_EQ(lines[1], "O01234\n");
    ASSERT_EQ(lines[135], "M30 \n");
    ScratchFolder folder;
    const test::SplitOutcome outcome = SplitSample(folder, bytes);
    EXPECT_TRUE(outcome.result);
    const std::map<std::string, std::string> expected = {
        {"PART_etc.NC", OnDisk("%\n( INSERT PROGRAM NUMBER = 1234 )\n" + Join(lines, 137, lines.size(), true))},
        {"PART_O1234.NC", OnDisk(kFrame + Join(lines, 2, 136) + kFrame)},
    };
    EXPECT_EQ(outcome.files, expected);
    // The bytes are spelled out here without OnDisk, which builds the expected files above, so
    // that a mistake in that helper cannot hide one in the split.
    EXPECT_EQ(outcome.files.at("PART_etc.NC").substr(0, 3), "%\r\n");
    EXPECT_NE(outcome.files.at("PART_etc.NC").find("N1000\r\n( LOCAL SUB PROGRAM)\r\nG00 X0. Y0.\r\n"),
              std::string::npos);
    EXPECT_EQ(outcome.listed, std::vector<std::string>{"PART_O1234.NC"});
}

TEST(NcSamplesTest, ProgramNumberZeroFramedByPercentLines) {
    const std::string bytes = Sample("sample-profile.nc");
    const std::vector<std::string> lines = Lines(bytes);
    ASSERT_EQ(lines.size(), 34u);
    ScratchFolder folder;
    const test::SplitOutcome outcome = SplitSample(folder, bytes);
    const std::map<std::string, std::string> expected = {
        {"PART_etc.NC", OnDisk("%\n( INSERT PROGRAM NUMBER = 0000 )\n%\n")},
        {"PART_O0000.NC", OnDisk(kFrame + Join(lines, 2, 33) + kFrame)},
    };
    EXPECT_EQ(outcome.files, expected);
    EXPECT_EQ(outcome.listed, std::vector<std::string>{"PART_O0000.NC"});
}

// No % lines; the file ends with M30 and no line end: the program still gets its text after.
TEST(NcSamplesTest, ProgramEndingWithoutLineEnd) {
    const std::string bytes = Sample("sample-mill-metric.nc");
    ASSERT_EQ(bytes.substr(bytes.size() - 4), "\nM30");
    ScratchFolder folder;
    const test::SplitOutcome outcome = SplitSample(folder, bytes);
    const std::map<std::string, std::string> expected = {
        {"PART_etc.NC", OnDisk("( INSERT PROGRAM NUMBER = 1000 )\n")},
        {"PART_O1000.NC", OnDisk(kFrame + bytes + kFrame)},
    };
    EXPECT_EQ(outcome.files, expected);
    EXPECT_EQ(outcome.listed, std::vector<std::string>{"PART_O1000.NC"});
}

// No program at all: everything goes to the remainder file, the list is empty.
TEST(NcSamplesTest, FileWithoutProgram) {
    const std::string bytes = Sample("sample-circular-pocket.nc");
    ScratchFolder folder;
    const test::SplitOutcome outcome = SplitSample(folder, bytes);
    const std::vector<std::string> lines = Lines(bytes);
    EXPECT_TRUE(outcome.result);
    // The list is shown even though it has no entries, and the remainder gets no marker, because
    // nothing was taken out.
    EXPECT_TRUE(outcome.interaction.listShown);
    EXPECT_EQ(outcome.files, (std::map<std::string, std::string>{{"PART_etc.NC", OnDisk(Join(lines, 1, lines.size(), true))}}));
    EXPECT_TRUE(outcome.listed.empty());
}

// Several samples one after the other in one file, as a machine's program memory dump would be.
TEST(NcSamplesTest, ConcatenatedSamplesSplitIntoOneFileEach) {
    const std::string profile = Sample("sample-profile.nc");
    const std::string metric = Sample("sample-mill-metric.nc");
    const std::string colors = Sample("sample-colors.nc");
    ScratchFolder folder;
    // The added line end closes the M30 that ends the metric sample; without it the first % of the
    // next sample would join that line. It then belongs to program O1000, as the expected file
    // below shows.
    const test::SplitOutcome outcome = SplitSample(folder, profile + metric + "\n" + colors);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.listed, (std::vector<std::string>{"PART_O0000.NC", "PART_O1000.NC", "PART_O1234.NC"}));
    EXPECT_EQ(outcome.files.at("PART_O1000.NC"), OnDisk(kFrame + metric + "\n" + kFrame));
    // The profile sample comes first, so its program must come out just as it does when split
    // alone.
    const std::vector<std::string> profileLines = Lines(profile);
    EXPECT_EQ(outcome.files.at("PART_O0000.NC"), OnDisk(kFrame + Join(profileLines, 2, 33) + kFrame));
}

}  // namespace
}  // namespace tesslin
