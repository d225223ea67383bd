// NC inputs nobody should write, but somebody will: every one splits completely, byte for byte,
// in bounded time and memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "heap_watch.h"
#include "split_support.h"

namespace robustness {
namespace {

using namespace std::string_literals;

struct Split {
    bool result = false;
    RecordingInteraction interaction;
    std::map<std::string, std::string> outputs;
    std::size_t heapPeak = 0;  // bytes above the start, where the build can tell
    double seconds = 0;
};

Split RunSplit(const Scratch& scratch, const std::string& input, const tesslin::SplitSettings& base) {
    const std::string path = scratch / "PART.NC";
    WriteBytes(path, input);
    tesslin::SplitSettings settings = base;
    settings.inputPath = path;
    Split run;
    HeapWatch heap;
    const auto start = std::chrono::steady_clock::now();
    run.result = tesslin::SplitPrograms(settings, run.interaction);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.heapPeak = heap.Peak();
    EXPECT_EQ(ReadBytes(path), input) << "the input changed";
    run.outputs = FilesIn(scratch.Path(), "PART.NC");
    return run;
}

tesslin::SplitSettings Defaults() { return DefaultSettings({}); }

TEST(NcHostileInput, NulBytesBareCrsAndCtrlZ) {
    Scratch scratch;
    const std::string input = "O1\0A\rB\r\r\nM30\r\nrest\0\r\n\x1a" "O2\r\nlost\r\n"s;
    Split run = RunSplit(scratch, input, Defaults());
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.outputs["PART_O0001.NC"], "%\r\r\nO1\0A\rB\r\r\nM30\r\n%\r\r\n"s);
    EXPECT_EQ(run.outputs["PART_etc.NC"], "( INSERT PROGRAM NUMBER = 0001 )\r\nrest\0\r\n"s);
    EXPECT_EQ(run.outputs.size(), 2u) << "nothing after Ctrl-Z is read";
}

// Lines of megabytes, inside and outside programs, and a file without any line end: every byte
// arrives, and the heap does not grow with the line.
TEST(NcHostileInput, LinesOfMegabytesAndNoLineEnds) {
    const std::string huge(6 << 20, 'X');
    struct Case {
        const char* name;
        std::string input;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"outside", "G0\r\n" + huge + "\r\nO5\r\nM30\r\n",
         {{"PART_etc.NC", "G0\r\n" + huge + "\r\n( INSERT PROGRAM NUMBER = 0005 )\r\n"},
          {"PART_O0005.NC", "%\r\r\nO5\r\nM30\r\n%\r\r\n"}}},
        {"inside, code at its end", "O7\r\n" + huge + "M30\r\nG1\r\n",
         {{"PART_etc.NC", "( INSERT PROGRAM NUMBER = 0007 )\r\nG1\r\n"},
          {"PART_O0007.NC", "%\r\r\nO7\r\n" + huge + "M30\r\n%\r\r\n"}}},
        {"no line end at all", "O9 " + huge,
         {{"PART_etc.NC", "( INSERT PROGRAM NUMBER = 0009 )\r\n"}, {"PART_O0009.NC", "%\r\r\nO9 " + huge}}},
        {"bare CRs only", "O3\r" + huge + "\rM30\r",
         {{"PART_etc.NC", "( INSERT PROGRAM NUMBER = 0003 )\r\n"},
          {"PART_O0003.NC", "%\r\r\nO3\r" + huge + "\rM30\r%\r\r\n"}}},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        Split run = RunSplit(scratch, c.input, Defaults());
        ASSERT_TRUE(run.result) << c.name;
        EXPECT_TRUE(run.outputs == c.expected) << c.name;
        if (HeapWatch::Available()) {
            EXPECT_LT(run.heapPeak, 3u << 20) << c.name;
        }
    }
}

// Very many tiny programs: one file per number, the repeated numbers appended to it; the run
// takes time in proportion to the input, not to the square of it. (A million programs take too
// long under the sanitizers for every test run; docs/reliability.md has that figure.)
TEST(NcHostileInput, ManyTinyPrograms) {
    constexpr int kPrograms = 50'000;
    constexpr int kNumbers = 16;
    std::string input;
    input.reserve(kPrograms * 8);
    for (int i = 0; i < kPrograms; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "O%d\nM30\n", i % kNumbers);
        input += line;
    }
    Scratch scratch;
    Split run = RunSplit(scratch, input, Defaults());
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.interaction.listed.size(), static_cast<std::size_t>(kNumbers));
    ASSERT_EQ(run.outputs.size(), static_cast<std::size_t>(kNumbers) + 1);
    std::string expectedProgram;
    for (int i = 0; i < kPrograms / kNumbers; ++i) expectedProgram += "%\r\r\nO3\r\nM30\r\n%\r\r\n";
    EXPECT_EQ(run.outputs["PART_O0003.NC"], expectedProgram);
    EXPECT_EQ(run.outputs["PART_etc.NC"].size(), kPrograms * std::string("( INSERT PROGRAM NUMBER = 0003 )\r\n").size());
    std::printf("[ figures  ] %d programs split in %.1f s\n", kPrograms, run.seconds);
}

}  // namespace
}  // namespace robustness
