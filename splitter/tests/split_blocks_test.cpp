// The engine reads its input in blocks; whatever the block borders cut (a line head, a code, a
// CR LF pair), the result is that of the plain line-by-line model.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "program_splitter.h"
#include "reference_split.h"
#include "split_fixture.h"
#include "tesslin/output_path.h"

namespace tesslin {
namespace {

using test::ScratchFolder;

// Splits PART.NC in `folder` with the scanner itself, reading `blockSize` bytes at a time.
test::ReferenceOutcome SplitInBlocks(const ScratchFolder& folder, const std::string& input,
                                     const SplitSettings& base, std::size_t blockSize) {
    SplitSettings settings = base;
    settings.inputPath = folder.PathOf(test::kInputName);
    test::WriteBytes(settings.inputPath, input);

    platform::TextFile in;
    platform::TextFile remainder;
    EXPECT_TRUE(in.OpenForRead(settings.inputPath));
    EXPECT_TRUE(remainder.OpenForWrite(OutputPath(settings.inputPath, "_etc")));
    CFifo fileList;
    {
        ProgramSplitter splitter(settings, in, remainder, fileList, blockSize);
        EXPECT_TRUE(splitter.Run());
    }
    in.Close();
    remainder.Close();

    test::ReferenceOutcome outcome;
    const std::string prefix = folder.PathOf("PART");
    while (void* text = fileList.Pop()) {
        const std::string path = static_cast<const char*>(text);
        FreePathText(text);
        outcome.listed.push_back(path.substr(prefix.size(), path.size() - prefix.size() - 3));  // "_O0001"
    }
    for (const auto& [name, bytes] : test::OutputFiles(folder)) {
        outcome.files[name.substr(4, name.size() - 7)] = bytes;  // PART_O0001.NC -> _O0001
    }
    return outcome;
}

void ExpectSameAsModel(const std::string& input, const SplitSettings& settings, std::size_t blockSize) {
    ScratchFolder folder;
    const test::ReferenceOutcome expected = test::ReferenceSplit(input, settings);
    const test::ReferenceOutcome actual = SplitInBlocks(folder, input, settings, blockSize);
    EXPECT_EQ(actual.files, expected.files);
    EXPECT_EQ(actual.listed, expected.listed);
}

// Random text from pieces that matter to the split, with long runs that cross block borders.
std::string RandomInput(std::mt19937& random, std::size_t size, bool withCtrlZ = true) {
    static const std::vector<std::string> pieces = {
        "O", "O1", "O23", "O-4", "o5", " O6", "\tO7", "M30", "M3", "0", "M98", "M", " ", "\t",
        "\n", "\n", "\n", "\r\n", "\r\n", "\r", "X", "G01 X1.5", std::string(1, '\0'), "(TOOL)", "\n\n"};
    std::string text;
    while (text.size() < size) {
        const unsigned pick = random() % 100;
        if (pick < 3) {
            text.append(400 + random() % 700, pick == 0 ? ' ' : 'X');
        } else if (pick == 3 && withCtrlZ && random() % 40 == 0) {
            text += '\x1A';  // rare: ends the input
        } else {
            text += pieces[random() % pieces.size()];
        }
    }
    return text;
}

SplitSettings Settings(const char* address, const char* returnCode, const char* endCode) {
    SplitSettings settings = test::DefaultSettings();
    settings.programAddress = address;
    settings.returnCode = returnCode;
    settings.endCode = endCode;
    return settings;
}

TEST(SplitBlocksTest, RandomInputsMatchTheLineModel) {
    const std::vector<SplitSettings> settingsList = {
        test::DefaultSettings(),
        Settings("", "M98", "M30"),     // every blank-only line starts program 0
        Settings("M", "M98", "M30"),    // the address is also the codes' first byte
        Settings("O", "", "M30"),       // every program line ends its program
        Settings("O", " O", "30\n"),    // codes with a blank in front and with the line end
        Settings("O", "XXXXXXXXXXXXXXXXXXXX", "M30"),  // a code longer than most lines
    };
    std::mt19937 random(20240611);
    for (std::size_t s = 0; s < settingsList.size(); ++s) {
        for (int round = 0; round < 12; ++round) {
            const std::string input = RandomInput(random, 2000 + random() % 6000);
            for (std::size_t blockSize : {1022u, 1500u, 4096u}) {
                SCOPED_TRACE("settings " + std::to_string(s) + ", round " + std::to_string(round) + ", block " +
                             std::to_string(blockSize));
                ExpectSameAsModel(input, settingsList[s], blockSize);
                if (HasFailure()) return;
            }
        }
    }
}

// A start line cut by a block border at any place: its lead byte and its number are still read whole.
TEST(SplitBlocksTest, StartLineCutByABlockBorder) {
    const std::size_t block = 1022;
    for (const std::string start : {"  O12345 (A)\n", "\t\t   \tO-77\n"}) {
        for (std::size_t at = block - start.size() - 1; at <= block + 1; ++at) {
            SCOPED_TRACE(start + " at " + std::to_string(at));
            const std::string input = std::string(at - 1, 'X') + "\n" + start + "A\nM30\nB\n";
            ExpectSameAsModel(input, test::DefaultSettings(), block);
            if (HasFailure()) return;
        }
    }
}

// Through the whole run with its own block size: a code split by the first block border, and a
// large input of many blocks.
TEST(SplitBlocksTest, FullRunAcrossBlockBorders) {
    const std::size_t border = ProgramSplitter::kBlockSize;
    for (std::size_t codeAt = border - 4; codeAt <= border + 1; ++codeAt) {
        SCOPED_TRACE("code at " + std::to_string(codeAt));
        std::string input = "O1\n";
        input += std::string(codeAt - input.size(), 'X') + "M30" + std::string(100, 'Y') + "\nZ\n";
        ScratchFolder folder;
        const test::SplitOutcome outcome = test::RunSplit(folder, input, test::DefaultSettings());
        const test::ReferenceOutcome expected = test::ReferenceSplit(input, test::DefaultSettings());
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.files.at("PART_etc.NC"), expected.files.at("_etc"));
        EXPECT_EQ(outcome.files.at("PART_O0001.NC"), expected.files.at("_O0001"));
        EXPECT_EQ(outcome.files.size(), 2u);
    }

    std::mt19937 random(7);
    const std::string input = RandomInput(random, 3 * border, false);
    ScratchFolder folder;
    const test::SplitOutcome outcome = test::RunSplit(folder, input, test::DefaultSettings());
    const test::ReferenceOutcome expected = test::ReferenceSplit(input, test::DefaultSettings());
    EXPECT_TRUE(outcome.result);
    ASSERT_EQ(outcome.files.size(), expected.files.size());
    for (const auto& [namePart, bytes] : expected.files) {
        EXPECT_EQ(outcome.files.at("PART" + namePart + ".NC"), bytes) << namePart;
    }
    ASSERT_EQ(outcome.listed.size(), expected.listed.size());
    for (std::size_t i = 0; i < expected.listed.size(); ++i) {
        EXPECT_EQ(outcome.listed[i], "PART" + expected.listed[i] + ".NC");
    }
}

}  // namespace
}  // namespace tesslin
