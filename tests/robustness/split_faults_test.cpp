// The split against outputs that cannot be created or are not regular files, inputs that cannot
// be read, a full disk wherever it strikes, an input held open by another process and a run
// killed half-way.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/text_file.h"
#include "split_support.h"

namespace robustness {
namespace {

const std::string kTwoPrograms = "%\r\nO1\r\nG90\r\nM30\r\nO2\r\nG91\r\nM30\r\n%\r\n";

// Whatever stands in the way of an output: the split stops with false and reports that file, the
// file list is not shown, what was finished stays finished and what stood in the way is untouched.
TEST(SplitFaults, OutputThatCannotBeCreated) {
    struct Case {
        const char* name;
        std::function<void(const Scratch&)> obstruct;
        const char* reported;                         // the file named in the failure
        std::map<std::string, std::string> expected;  // regular files beside the input afterwards
    } cases[] = {
        {"a folder where the remainder file goes",
         [](const Scratch& s) { std::filesystem::create_directory(s / "PART_etc.NC"); },
         "PART_etc.NC",
         {}},
        {"a folder where the second program file goes",
         [](const Scratch& s) { std::filesystem::create_directory(s / "PART_O0002.NC"); },
         "PART_O0002.NC",
         {{"PART_etc.NC", "%\r\n( INSERT PROGRAM NUMBER = 0001 )\r\n"},
          {"PART_O0001.NC", "%\r\r\nO1\r\nG90\r\nM30\r\n%\r\r\n"}}},
        {"a read-only program file of an earlier run",
         [](const Scratch& s) {
             WriteBytes(s / "PART_O0002.NC", "earlier\r\n");
             MakeReadOnly(s / "PART_O0002.NC");
         },
         "PART_O0002.NC",
         {{"PART_etc.NC", "%\r\n( INSERT PROGRAM NUMBER = 0001 )\r\n"},
          {"PART_O0001.NC", "%\r\r\nO1\r\nG90\r\nM30\r\n%\r\r\n"},
          {"PART_O0002.NC", "earlier\r\n"}}},
        {"a pipe where the remainder file goes",
         [](const Scratch& s) { ASSERT_EQ(mkfifo((s / "PART_etc.NC").c_str(), 0666), 0); },
         "PART_etc.NC",
         {}},
        // A link output is refused before anything is written.
        {"a link to a device where the second program file goes",
         [](const Scratch& s) { ASSERT_EQ(symlink("/dev/null", (s / "PART_O0002.NC").c_str()), 0); },
         "PART_O0002.NC",
         {}},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteBytes(scratch / "PART.NC", kTwoPrograms);
        c.obstruct(scratch);
        tesslin::SplitSettings settings = DefaultSettings(scratch / "PART.NC");
        RecordingInteraction interaction;
        EXPECT_FALSE(tesslin::SplitPrograms(settings, interaction)) << c.name;
        EXPECT_FALSE(interaction.listShown) << c.name;
        EXPECT_EQ(interaction.pickCount, 0) << c.name;
        EXPECT_EQ(interaction.writeFailures, std::vector<std::string>{scratch / c.reported}) << c.name;
        EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC") == c.expected) << c.name;
        EXPECT_EQ(ReadBytes(scratch / "PART.NC"), kTwoPrograms) << c.name;
    }
}

// An input that is not a readable regular file is one that cannot be opened: the file-open
// dialog is asked for at once (a pipe without a writer does not hang the run), and given no
// other file, nothing is created and nothing is reported as a write failure.
TEST(SplitFaults, InputThatIsNotAReadableFile) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
        {"a device", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a file without read permission",
         [](const std::string& path) {
             WriteBytes(path, kTwoPrograms);
             chmod(path.c_str(), 0200);
         }},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        c.make(scratch / "PART.NC");
        tesslin::SplitSettings settings = DefaultSettings(scratch / "PART.NC");
        RecordingInteraction interaction;
        EXPECT_FALSE(tesslin::SplitPrograms(settings, interaction)) << c.name;
        EXPECT_EQ(interaction.pickCount, 1) << c.name;
        EXPECT_TRUE(interaction.writeFailures.empty()) << c.name;
        EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC").empty()) << c.name;
    }
}

// CR LF lines free of codes and addresses, `bytes` in all (at least 2): lines of 16 bytes, the
// last one longer or shorter to make up the count.
std::string FillerLines(std::size_t bytes) {
    std::string lines;
    while (bytes > 0) {
        const std::size_t line = bytes >= 32 ? 16 : bytes;
        lines += std::string(line - 2, 'G') + "\r\n";
        bytes -= line;
    }
    return lines;
}

// The disk fills up under a program file or the remainder file, wherever the limit lands: inside
// a buffer flush, exactly at the end of one so that the next flush fails halfway through the run,
// or exactly at the end of one so that only the flush of the last buffer at the file's close
// fails. Every time the run reports that file, shows no list, and the input is intact; where the
// last flush fits exactly, the run succeeds.
TEST(SplitFaults, FullDisk) {
    constexpr std::size_t B = platform::TextFile::kBufferSize;
    // Program file: textBefore, "O1", the filler, "M30", textAfter. The remainder: its comment line.
    const auto program = [](std::size_t filler) { return "O1\r\n" + FillerLines(filler) + "M30\r\nrest\r\n"; };
    // The same without its end code: the program file is closed by the end of the input.
    const auto unended = [](std::size_t filler) { return "O1\r\n" + FillerLines(filler); };
    // Remainder file: the filler alone, after a small program.
    const auto remainder = [](std::size_t filler) { return "O1\r\nM30\r\n" + FillerLines(filler); };
    struct Case {
        const char* name;
        std::string input;
        rlim_t limit;
        const char* reported;  // nullptr: the run succeeds
    } cases[] = {
        {"program: inside the last buffer, at its close", program(B + 96), B + 50, "PART_O0001.NC"},
        {"program: exactly one buffer, the close's flush fails", program(B + 96), B, "PART_O0001.NC"},
        {"program: exactly two buffers, the third flush fails", program(3 * B), 2 * B, "PART_O0001.NC"},
        {"program: inside a flush halfway", program(3 * B), B + 7, "PART_O0001.NC"},
        {"program left open at the end of the input: exactly one buffer", unended(B + 96), B, "PART_O0001.NC"},
        {"program: small, on a full disk", program(960), 500, "PART_O0001.NC"},
        {"remainder: inside the last buffer, at its close", remainder(B + 96), B + 50, "PART_etc.NC"},
        {"remainder: exactly one buffer, the close's flush fails", remainder(B + 96), B, "PART_etc.NC"},
        {"remainder: exactly two buffers, the third flush fails", remainder(3 * B), 2 * B, "PART_etc.NC"},
        {"remainder: fills exactly one buffer and the disk", remainder(B - 34), B, nullptr},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        WriteBytes(scratch / "PART.NC", c.input);
        const std::string expected = c.reported ? scratch / c.reported : std::string();
        const int status = RunWithFileSizeLimit(c.limit, [&] {
            tesslin::SplitSettings settings = DefaultSettings(scratch / "PART.NC");
            RecordingInteraction interaction;
            const bool result = tesslin::SplitPrograms(settings, interaction);
            if (result != interaction.listShown) return 4;
            if (expected.empty()) return result && interaction.writeFailures.empty() ? 0 : 3;
            if (result) return 1;
            return interaction.writeFailures == std::vector<std::string>{expected} ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << c.name << " (1: reported success, 3: wrong failure report, 4: list and result "
                             << "disagree, 1000+: died of a signal)";
        EXPECT_EQ(ReadBytes(scratch / "PART.NC"), c.input) << c.name;
    }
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
    EXPECT_EQ(interaction.pickCount, 1);
    EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC").empty());
    holder.Release();
    EXPECT_TRUE(tesslin::SplitPrograms(settings, interaction)) << "released, it opens";
}

// A run killed half-way leaves the input as it was, and the next run's files are exactly those of
// a run that was never interrupted. The kill lands at the first write past a file size: in the
// first flush, on either side of a buffer's end, inside a program file, and inside a program file
// reopened for a number seen again (each number comes four times).
TEST(SplitFaults, KilledHalfWay) {
    constexpr rlim_t B = platform::TextFile::kBufferSize;
    std::string input;
    for (int p = 0; p < 200; ++p) {
        input += "O" + std::to_string(p % 50) + "\r\n";
        for (int i = 0; i < 1000; ++i) input += "G01 X" + std::to_string(i) + ".5 Y-2.25\r\n";
        input += "M30\r\nstray line\r\n";
    }
    Scratch clean;
    WriteBytes(clean / "PART.NC", input);
    {
        tesslin::SplitSettings settings = DefaultSettings(clean / "PART.NC");
        RecordingInteraction interaction;
        ASSERT_TRUE(tesslin::SplitPrograms(settings, interaction));
    }
    const auto expected = FilesIn(clean.Path(), "PART.NC");
    ASSERT_GT(expected.at("PART_O0001.NC").size(), 70000u);

    for (const rlim_t limit : {rlim_t{1}, B - 1, B + 1, rlim_t{20000}, rlim_t{70000}}) {
        Scratch scratch;
        WriteBytes(scratch / "PART.NC", input);
        EXPECT_TRUE(KilledAtFileSize(limit, [&] {
            tesslin::SplitSettings s = DefaultSettings(scratch / "PART.NC");
            RecordingInteraction i;
            tesslin::SplitPrograms(s, i);
        })) << "the run was not killed at " << limit << " bytes";
        EXPECT_EQ(ReadBytes(scratch / "PART.NC"), input) << limit;
        const auto left = FilesIn(scratch.Path(), "PART.NC");
        EXPECT_TRUE(!left.empty() && left != expected) << "no half-done run to recover from at " << limit;
        tesslin::SplitSettings again = DefaultSettings(scratch / "PART.NC");
        RecordingInteraction i;
        ASSERT_TRUE(tesslin::SplitPrograms(again, i));
        EXPECT_TRUE(FilesIn(scratch.Path(), "PART.NC") == expected) << "after a kill at " << limit << " bytes";
    }
}

}  // namespace
}  // namespace robustness
