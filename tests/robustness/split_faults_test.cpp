// The split against outputs that cannot be created, a full disk, an input held open by another
// process and a run killed half-way.
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "split_support.h"

namespace robustness {
namespace {

const std::string kTwoPrograms = "%\r\nO1\r\nG90\r\nM30\r\nO2\r\nG91\r\nM30\r\n%\r\n";

// Whatever stands in the way of an output: the split stops with false, the file list is not
// shown, what was finished stays finished and what stood in the way is untouched.
TEST(SplitFaults, OutputThatCannotBeCreated) {
    struct Case {
        const char* name;
        std::function<void(const Scratch&)> obstruct;
        std::map<std::string, std::string> expected;  // files beside the input afterwards
    } cases[] = {
        {"a folder where the remainder file goes",
         [](const Scratch& s) { std::filesystem::create_directory(s / "PART_etc.NC"); },
         {}},
        {"a folder where the second program file goes",
         [](const Scratch& s) { std::filesystem::create_directory(s / "PART_O0002.NC"); },
         {{"PART_etc.NC", "%\r\n( INSERT PROGRAM NUMBER = 0001 )\r\n"},
          {"PART_O0001.NC", "%\r\r\nO1\r\nG90\r\nM30\r\n%\r\r\n"}}},
        {"a read-only program file of an earlier run",
         [](const Scratch& s) {
             WriteBytes(s / "PART_O0002.NC", "earlier\r\n");
             MakeReadOnly(s / "PART_O0002.NC");
         },
         {{"PART_etc.NC", "%\r\n( INSERT PROGRAM NUMBER = 0001 )\r\n"},
          {"PART_O0001.NC", "%\r\r\nO1\r\nG90\r\nM30\r\n%\r\r\n"},
          {"PART_O0002.NC", "earlier\r\n"}}},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteBytes(scratch / "PART.NC", kTwoPrograms);
        c.obstruct(scratch);
        tesslin::SplitSettings settings = DefaultSettings(scratch / "PART.NC");
        RecordingInteraction interaction;
        EXPECT_FALSE(tesslin::SplitPrograms(settings, interaction)) << c.name;
        EXPECT_FALSE(interaction.shown) << c.name;
        EXPECT_EQ(interaction.picks, 0) << c.name;
        EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC") == c.expected) << c.name;
        EXPECT_EQ(ReadBytes(scratch / "PART.NC"), kTwoPrograms) << c.name;
    }
}

// The disk fills up under the program file: the run reports the failure, the input is intact
// and no output grew past what the disk took.
TEST(SplitFaults, FullDisk) {
    Scratch scratch;
    std::string input = "O1\n";
    for (int i = 0; i < 40000; ++i) input += "G01 X1.000 Y2.000\n";
    input += "M30\n";
    WriteBytes(scratch / "PART.NC", input);
    constexpr rlim_t kDisk = 64 * 1024;
    const int status = RunWithFileSizeLimit(kDisk, [&] {
        tesslin::SplitSettings settings = DefaultSettings(scratch / "PART.NC");
        RecordingInteraction interaction;
        const bool result = tesslin::SplitPrograms(settings, interaction);
        return result ? 1 : interaction.shown ? 2 : 0;
    });
    EXPECT_EQ(status, 0) << "1: reported success, 2: showed the list, 1000+: died of a signal";
    EXPECT_EQ(ReadBytes(scratch / "PART.NC"), input);
    EXPECT_LE(ReadBytes(scratch / "PART_O0001.NC").size(), kDisk);
}

// Another process of ours holds the input: the split cannot open it and asks for another file;
// given none, it ends without creating anything.
TEST(SplitFaults, InputHeldOpenByAnotherProcess) {
    Scratch scratch;
    WriteBytes(scratch / "PART.NC", kTwoPrograms);
    const std::string input = scratch / "PART.NC";
    HeldOpen holder([&] { return (new platform::TextFile)->OpenForRead(input); });
    ASSERT_TRUE(holder.Holding());
    tesslin::SplitSettings settings = DefaultSettings(input);
    RecordingInteraction interaction;
    EXPECT_FALSE(tesslin::SplitPrograms(settings, interaction));
    EXPECT_EQ(interaction.picks, 1);
    EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC").empty());
    holder.Release();
    EXPECT_TRUE(tesslin::SplitPrograms(settings, interaction)) << "released, it opens";
}

// A run killed at any moment leaves the input as it was, and the next run's files are exactly
// those of a run that was never interrupted.
TEST(SplitFaults, KilledHalfWay) {
    std::string input;
    for (int p = 0; p < 200; ++p) {
        input += "O" + std::to_string(p % 50) + "\r\n";
        for (int i = 0; i < 1000; ++i) input += "G01 X" + std::to_string(i) + ".5 Y-2.25\r\n";
        input += "M30\r\nstray line\r\n";
    }
    Scratch clean;
    WriteBytes(clean / "PART.NC", input);
    const auto undisturbed = Timed([&] {
        tesslin::SplitSettings settings = DefaultSettings(clean / "PART.NC");
        RecordingInteraction interaction;
        ASSERT_TRUE(tesslin::SplitPrograms(settings, interaction));
    });
    const auto expected = FilesIn(clean.Path(), "PART.NC");

    int hits = 0;
    for (const auto moment : KillMoments(undisturbed)) {
        Scratch scratch;
        WriteBytes(scratch / "PART.NC", input);
        hits += KillDuring(moment, [&] {
            tesslin::SplitSettings s = DefaultSettings(scratch / "PART.NC");
            RecordingInteraction i;
            tesslin::SplitPrograms(s, i);
        });
        EXPECT_EQ(ReadBytes(scratch / "PART.NC"), input) << moment.count() << " us";
        tesslin::SplitSettings again = DefaultSettings(scratch / "PART.NC");
        RecordingInteraction i;
        ASSERT_TRUE(tesslin::SplitPrograms(again, i));
        EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC") == expected) << "after a kill at " << moment.count() << " us";
    }
    EXPECT_GT(hits, 0) << "no kill landed while the split was running";
}

}  // namespace
}  // namespace robustness
