// The status line of a run: its texts, how often it reaches the window, and the steps a whole run
// reports between the busy indicator's begin and end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "package_fixture.h"
#include "run_progress.h"
#include "symbolic_link.h"
#include "moravel/upgrade_run.h"

namespace {

using namespace moravel;
using Clock = std::chrono::steady_clock;

// Every call the run makes on its interaction, in order: "busy", "end busy", a message, or the
// status line as given.
class Recorder : public UpgradeInteraction {
public:
    void ShowMessage(std::string_view utf8Text, MessageKind) override { calls.push_back("message " + std::string(utf8Text)); }
    void BeginBusy() override { calls.push_back("busy"); }
    void EndBusy() override { calls.push_back("end busy"); }
    void ShowProgress(std::string_view utf8Status) override { calls.push_back(std::string(utf8Status)); }

    std::vector<std::string> calls;
};

TEST(ProgressText, GroupsTheDigitsOfTheCountInThrees) {
    const struct {
        std::size_t value;
        const char* grouped;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {5000, "5,000"}, {100000, "100,000"},
                 {1234567, "1,234,567"}};
    for (const auto& c : cases) EXPECT_EQ(GroupedDigits(c.value), c.grouped) << c.value;

    EXPECT_EQ(ProgressText(RunStep::Copy, 1234, 5000), "コピー中… 1,234 / 5,000");
    EXPECT_EQ(ProgressText(RunStep::Delete, 3, 12), "不要ファイル削除中… 3 / 12");
    // More files than counted beforehand (the package changed meanwhile): never "8 / 7".
    EXPECT_EQ(ProgressText(RunStep::Protected, 8, 7), "保護ファイル… 8 / 8");
}

// A clock the test moves by hand.
class RunProgressTest : public ::testing::Test {
protected:
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
    Recorder window;
    RunProgress progress{window, [this] { return now; }};

    void Wait(std::chrono::milliseconds time) { now += time; }
};

// A step shows at once; a count only when the line on show is 100 ms old; keeping alive shows
// the line on show again, not a count held back.
TEST_F(RunProgressTest, ShowsAStepAtOnceAndCountsAtMostEvery100Ms) {
    progress.Step(RunStep::Delete);
    progress.Count(1, 3);
    Wait(std::chrono::milliseconds(99));
    progress.Count(2, 3);
    progress.KeepAlive();
    Wait(std::chrono::milliseconds(1));
    progress.Count(3, 3);
    progress.Step(RunStep::Remember);  // no wait for a new step
    EXPECT_EQ(window.calls, (std::vector<std::string>{"不要ファイル削除中…", "不要ファイル削除中…",
                                                       "不要ファイル削除中… 3 / 3", "レジストリ書き込み中…"}));
}

// A wait's calls: without a count they keep the window alive each time; with the engine's count,
// the total is asked for once, and only when a count is shown at all.
TEST_F(RunProgressTest, AWaitCountsAgainstATotalAskedForOnce) {
    int totals = 0;
    progress.Step(RunStep::Copy);
    const platform::WhileWaiting whileWaiting = progress.WhileWaiting([&] {
        ++totals;
        return std::size_t{5000};
    });
    whileWaiting(platform::WaitProgress{true, 1});  // too soon: not shown, no total
    EXPECT_EQ(totals, 0);
    whileWaiting(platform::WaitProgress{});
    Wait(std::chrono::milliseconds(100));
    whileWaiting(platform::WaitProgress{true, 1234});
    Wait(std::chrono::milliseconds(100));
    whileWaiting(platform::WaitProgress{true, 5000});
    EXPECT_EQ(totals, 1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"コピー中…", "コピー中…", "コピー中… 1,234 / 5,000",
                                                       "コピー中… 5,000 / 5,000"}));

    // Without a total (a protected file's copy) even the engine's count only keeps alive.
    window.calls.clear();
    Wait(std::chrono::milliseconds(100));
    progress.WhileWaiting()(platform::WaitProgress{true, 1});
    EXPECT_EQ(window.calls, std::vector<std::string>{"コピー中… 5,000 / 5,000"});
}

// The files the main copy goes through: those in subfolders too, no folders, and a link to a
// folder as one entry (the copy copies it as a link).
TEST(CountCopiedFiles, CountsFilesAndLinksBelowTheFolder) {
    moravel_test::ScratchFolder scratch;
    scratch.Write("files/a.exe", "a");
    scratch.Write("files/bin/b.dll", "b");
    scratch.Write("files/bin/deep/c.dat", "c");
    scratch.MakeFolder("files/empty");
    scratch.Write("elsewhere/x", "x");
    scratch.Write("elsewhere/y", "y");
    EXPECT_EQ(CountCopiedFiles(scratch.At("files")), 3u);
    EXPECT_EQ(CountCopiedFiles(scratch.At("missing")), 0u);

    std::string why;
    if (!test_links::MakeSymbolicLink(scratch.At("elsewhere"), scratch.At("files/linked"), true, why)) {
        GTEST_SKIP() << "no symbolic links here: " << why;
    }
    EXPECT_EQ(CountCopiedFiles(scratch.At("files")), 4u);
}

// A whole run: every status line comes between the busy indicator's begin and end, through the
// journal's interaction, step by step in the run's order.
TEST(RunProgress, AWholeRunReportsEachStepWhileBusy) {
    moravel_test::ScratchFolder scratch;
    moravel_test::KeepMoravelStateIn(scratch);
    scratch.Write("pkg/files/app.exe", "new app");
    scratch.Write("pkg/files/bin/tool.dll", "new tool");
    scratch.Write("pkg/NoUpdateFiles/user.ini", "defaults");
    scratch.Write("pkg/command.mrv",
                  ":WIN32\r\n:END_MESSAGE_OFF\r\n:VELM_TOOLBAR\r\n:DEL_START\r\nold.dll\r\n:DEL_END\r\n"
                  ":REG_ENTRY\r\nHKEY_CURRENT_USER\r\nSoftware\\MoravelProgressTest\r\nPath\r\n[TARGETDIR]\r\n");
    scratch.Write("target/app.exe", "old app");
    scratch.Write("target/TOOLBARS/BarInfo.txt", "Curve = 48, 15, Curve.bmp\r\n");
    scratch.Write("target/old.dll", "old");
    CommandFile file;
    ASSERT_TRUE(ReadCommandFile(CommandFilePath(scratch.At("pkg")), file, kMainReader));
    Recorder window;
    int exitCode = -1;
    ASSERT_TRUE(StartUpgrade(scratch.At("pkg"), file, scratch.At("target"), {}, window, exitCode));
    EXPECT_EQ(exitCode, platform::kExitDone);

    ASSERT_FALSE(window.calls.empty());
    EXPECT_EQ(window.calls.front(), "busy");
    EXPECT_EQ(window.calls.back(), "end busy");
    // Each step's line, with or without a count (whether a count shows depends on the machine's speed).
    std::vector<std::string> steps;
    for (std::size_t i = 1; i + 1 < window.calls.size(); ++i) {
        const std::string& line = window.calls[i];
        const std::string step = line.substr(0, line.find(' '));
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"コピー中…", "保護ファイル…", "ツールバー更新中…",
                                                "レジストリ書き込み中…", "不要ファイル削除中…"}));
}

}  // namespace
