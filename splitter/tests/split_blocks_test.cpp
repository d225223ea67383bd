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
#include "split_proof.h"
#include "tesslin/merge_programs.h"
#include "tesslin/output_path.h"
#include "tesslin/split_plan.h"

namespace tesslin {
namespace {

using test::ScratchFolder;

// Wherever the files merge back unambiguously, the digest the split took of its input agrees with
// that of the merge read with CR LF line ends (the proof that spares reading the input again).
void ExpectQuickProof(const SplitSettings& settings, bool digested, const platform::TextDigest& digest) {
    const bool crLfLineEnds = settings.returnCode.find_first_of("\r\n") == std::string::npos &&
                              settings.endCode.find_first_of("\r\n") == std::string::npos &&
                              settings.programAddress.rfind('\r', 0) != 0;
    EXPECT_EQ(digested, crLfLineEnds);
    const auto endsWithCr = [](const std::string& text) { return !text.empty() && text.back() == '\r'; };
    if (!digested || endsWithCr(settings.textBefore) || endsWithCr(settings.textAfter)) return;
    class Discard : public MergeSink {
        bool Take(std::string_view, const std::string&, bool, bool) override { return true; }
    } discard;
    if (MergePrograms(settings, discard).kind != MergeProblem::Kind::None) return;
    EXPECT_TRUE(ProvenByDigest(settings, digest.Finish()));
}

// Splits PART.NC in `folder` with the scanner itself, reading `blockSize` bytes at a time;
// `returnWarnings` receives what it found about programs that end at the return code.
test::ReferenceOutcome SplitInBlocks(const ScratchFolder& folder, const std::string& input,
                                     const SplitSettings& base, std::size_t blockSize,
                                     std::vector<std::string>* returnWarnings = nullptr) {
    SplitSettings settings = base;
    settings.inputPath = folder.PathOf(test::kInputName);
    test::WriteBytes(settings.inputPath, input);

    platform::TextFile in;
    platform::TextFile remainder;
    EXPECT_TRUE(in.OpenForRead(settings.inputPath));
    EXPECT_TRUE(remainder.OpenForWrite(OutputPath(settings.inputPath, "_etc")));
    CFifo fileList;
    platform::TextDigest digest;
    bool digested = false;
    {
        ProgramSplitter splitter(settings, in, remainder, fileList, blockSize);
        digested = splitter.DigestInput(digest);
        EXPECT_TRUE(splitter.Run());
        if (returnWarnings != nullptr) *returnWarnings = splitter.ReturnWarnings();
    }
    in.Close();
    remainder.Close();
    ExpectQuickProof(settings, digested, digest);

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

// The files are the model's, and where programs end at the return code with blocks after them,
// the split finds as it writes what the list finds reading every line on its own.
void ExpectSameAsModel(const std::string& input, const SplitSettings& settings, std::size_t blockSize) {
    ScratchFolder folder;
    const test::ReferenceOutcome expected = test::ReferenceSplit(input, settings);
    std::vector<std::string> returnWarnings;
    const test::ReferenceOutcome actual = SplitInBlocks(folder, input, settings, blockSize, &returnWarnings);
    EXPECT_EQ(actual.files, expected.files);
    EXPECT_EQ(actual.listed, expected.listed);

    SplitSettings listed = settings;
    listed.inputPath = folder.PathOf(test::kInputName);
    SplitPlan plan;
    ASSERT_TRUE(PlanSplit(listed, plan, PlanDetail::CompareExisting));
    std::vector<std::string> listWarnings;
    for (const std::string& warning : plan.warnings) {
        if (warning.find(" ends at ") != std::string::npos) listWarnings.push_back(warning);
    }
    EXPECT_EQ(returnWarnings, listWarnings);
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
        Settings("O", "M98", ""),       // the same, and the return code still tells how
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

// Line ends as they lie on disk, through every kind of block border: the outputs hold what the
// line model writes, whether a stretch passes through unchanged or is converted.
TEST(SplitBlocksTest, LineEndsPassThroughAsTheModelWritesThem) {
    const auto line = [](std::size_t size, char fill) { return std::string(size, fill); };
    std::vector<std::pair<std::string, std::string>> inputs = {
        {"CR LF", "%\r\nO10\r\nG01 X1\r\nM30\r\n\r\nO20 (B)\r\nX\r\nM30\r\n%\r\n"},
        {"lone LF", "\nO1\nA\r\nM30\n\nB\n"},
        {"lone CR", "O1\rA\r\nM3\r0\r\nM30\r\nC\r"},
        {"CR CR LF", "\r\r\nO1\r\r\nM30\r\r\n\r\r\nZ"},
        {"Ctrl-Z inside a line end", "O1\r\nA\r\x1A\nM30\r\n"},
        {"Ctrl-Z after a code", "x\r\nO1\r\nM30\x1A\r\nO2\r\n"},
        {"NUL", std::string("O1\r\n\0M30\r\n\0\r\nO2\0\r\n", 18)},
        {"empty lines outside", "\r\n\r\nO1\r\nM30\r\n\r\n\n\r\nY"},
    };
    for (std::size_t size : {509u, 510u, 511u, 512u}) {  // lines around the 511-byte head
        inputs.emplace_back("line of " + std::to_string(size), line(size, 'X') + "\r\nO7\r\n" + line(size, 'Y') +
                                                                   "\r\nM30\r\n" + line(size - 3, ' ') + "O8\r\n");
    }
    for (std::size_t at = 1018; at <= 1024; ++at) {  // CR LF and lone LF at the first block border
        inputs.emplace_back("border " + std::to_string(at), line(at, 'X') + "\r\nO1\r\n" + line(at - 6, 'Y') +
                                                                "\r\nM30\r\n" + line(at, 'Z') + "\nW\r\n");
    }
    const std::vector<SplitSettings> settingsList = {
        test::DefaultSettings(),
        Settings("", "M98", "M30"),     // every empty line starts program 0
        Settings("O", "M98", "M30\r"),  // a code with a CR: the converting path
    };
    for (std::size_t s = 0; s < settingsList.size(); ++s) {
        for (const auto& [name, input] : inputs) {
            for (std::size_t blockSize : {1022u, 1023u, 4096u}) {
                SCOPED_TRACE(name + ", settings " + std::to_string(s) + ", block " + std::to_string(blockSize));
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
