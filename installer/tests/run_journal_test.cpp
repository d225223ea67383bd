// Whole runs of the upgrade with a journal: each action that fails is recorded with the reason
// the system gave its step, not a judgement made afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "moravel/journal.h"
#include "package_fixture.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/system_error.h"
#include "moravel/registry_entries.h"
#include "moravel/upgrade_run.h"

namespace {

using namespace moravel;

// Keeps the error messages of a run.
class Recorder : public UpgradeInteraction {
public:
    void ShowMessage(std::string_view text, MessageKind kind) override {
        if (kind == MessageKind::Error) errors.emplace_back(text);
    }
    void BeginBusy() override {}
    void EndBusy() override {}
    std::vector<std::string> errors;
};

const bool kLinux = platform::PathSeparator() == '/';
const std::string sep(1, platform::PathSeparator());

// What the system says to a write on a read-only file.
std::string AccessDenied() {
    constexpr long kWindowsAccessDenied = 5;  // ERROR_ACCESS_DENIED
    return kLinux ? std::string("Permission denied") : platform::ErrorText(kWindowsAccessDenied);
}

class RunJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        moravel_test::KeepMoravelStateIn(scratch);
        scratch.Write("pkg/files/app.exe", "new app");
        scratch.Write("target/app.exe", "old app");
    }

    void WriteCommandFile(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        scratch.Write("pkg/command.mrv", text);
    }

    // Runs the upgrade with a command file of `lines` (replaced by `laterLines`, when given, once
    // the package was opened); the journal's text.
    std::string Run(const std::vector<std::string>& lines, const std::vector<std::string>& laterLines = {}) {
        WriteCommandFile(lines);
        CommandFile file;
        EXPECT_TRUE(ReadCommandFile(CommandFilePath(scratch.At("pkg")), file, kMainReader));
        if (!laterLines.empty()) WriteCommandFile(laterLines);
        Journal journal(journalPath);
        exitCode = -1;
        EXPECT_TRUE(StartUpgrade(scratch.At("pkg"), file, scratch.At("target"), {}, interaction, exitCode, &journal));
        return scratch.Exists("run.log") ? scratch.Read("run.log") : std::string();
    }

    // The last line of a failure message: the journal's path.
    std::string Details() const { return "\n詳細: " + platform::NativePath(scratch.At("run.log")); }

    static bool HasLine(const std::string& journal, const std::string& line) {
        return journal.find("\n" + line + "\n") != std::string::npos;
    }

    moravel_test::ScratchFolder scratch;
    std::string journalPath = scratch.At("run.log");
    Recorder interaction;
    int exitCode = -1;
};

// A read-only file of the deletion list, and a read-only toolbar layout: their lines end with the
// system's words; what succeeded around them says done.
TEST_F(RunJournalTest, ALaterStepThatFailsGivesTheSystemsReason) {
    scratch.Write("target/old.dll", "old");
    scratch.Write("target/gone.dll", "gone");
    ASSERT_TRUE(platform::SetReadOnly(scratch.At("target/old.dll"), true));
    scratch.Write("target/TOOLBARS/BarInfo.txt", "Curve = 48, 15, Curve.bmp\r\n");
    ASSERT_TRUE(platform::SetReadOnly(scratch.At("target/TOOLBARS/BarInfo.txt"), true));
    const std::string journal = Run({":WIN32", ":VELM_TOOLBAR", ":DEL_START", "old.dll", "gone.dll", ":DEL_END"});
    EXPECT_TRUE(HasLine(journal, "delete old.dll: failed: " + AccessDenied())) << journal;
    EXPECT_TRUE(HasLine(journal, "delete gone.dll: done")) << journal;
    EXPECT_TRUE(HasLine(journal, "copy replace app.exe: done")) << journal;
    const std::string layoutFailed = ": failed: TOOLBARS" + sep + "BarInfo.txt: " + AccessDenied() + "\n";
    EXPECT_NE(journal.find("\ntoolbar add "), std::string::npos) << journal;
    EXPECT_NE(journal.find(layoutFailed), std::string::npos) << journal;
    EXPECT_EQ(exitCode, platform::kExitFailed);
    // Their messages name the file with the journal's reason, and the journal.
    EXPECT_EQ(interaction.errors,
              (std::vector<std::string>{
                  "エラー： ツールバー設定ファイルを更新できませんでした\nTOOLBARS" + sep + "BarInfo.txt: " + AccessDenied() + Details(),
                  "エラー： 削除できないファイルがありました\nold.dll: " + AccessDenied() + Details()}));
}

// What the plan knows will fail (a file where a protected file needs its folder, a folder where
// the package has a file) fails the run before any change: the blocked names with the reason,
// everything else skipped, no rollback because nothing was done.
TEST_F(RunJournalTest, ABlockedNameFailsTheRunBeforeAnyChange) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // below the scratch folder
        std::string line;     // the blocked action's journal line
        std::string message;  // its line in the error message
    } cases[] = {
        {"a protected file below a file",
         {{"pkg/NoUpdateFiles/blocked/x.ini", "x"}, {"target/blocked", "a file, not a folder"}},
         "blocked blocked" + sep + "x.ini: a file where the package has a folder (blocked): failed",
         "blocked" + sep + "x.ini: a file where the package has a folder (blocked)"},
        {"a folder where the package has a file",
         {{"target/app.exe/user.ini", "the user's"}},
         "blocked app.exe: a folder where the package has a file: failed",
         "app.exe: a folder where the package has a file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(scratch.At("target"));
        std::filesystem::remove_all(scratch.At("pkg/NoUpdateFiles"));
        for (const auto& [path, bytes] : c.files) scratch.Write(path, bytes);
        if (!scratch.Exists("target/app.exe")) scratch.Write("target/app.exe", "old app");
        interaction.errors.clear();
        const std::string journal = Run({":WIN32"});
        EXPECT_TRUE(HasLine(journal, "begin copy")) << c.what << "\n" << journal;
        EXPECT_TRUE(HasLine(journal, c.line)) << c.what << "\n" << journal;
        EXPECT_TRUE(HasLine(journal, "outcome failed, exit code 4")) << c.what << "\n" << journal;
        EXPECT_EQ(interaction.errors, std::vector<std::string>{"エラー： ファイルのコピーに失敗しました\n" + c.message + Details()})
            << c.what;
        EXPECT_FALSE(scratch.Exists("target.moravel-saved")) << c.what << ": a generation for a run that changed nothing";
        EXPECT_EQ(exitCode, platform::kExitFailed) << c.what;
    }
    EXPECT_EQ(scratch.Read("target/app.exe/user.ini"), "the user's");
}

// A journal that cannot be written leaves nothing to point to: the messages still name the files.
TEST_F(RunJournalTest, WithoutAJournalTheMessagesNameNone) {
    scratch.Write("blocker", "a file, not a folder");
    journalPath = scratch.At("blocker/run.log");
    scratch.Write("target/old.dll", "old");
    ASSERT_TRUE(platform::SetReadOnly(scratch.At("target/old.dll"), true));
    Run({":WIN32", ":DEL_START", "old.dll", ":DEL_END"});
    EXPECT_EQ(interaction.errors,
              std::vector<std::string>{"エラー： 削除できないファイルがありました\nold.dll: " + AccessDenied()});
    EXPECT_EQ(exitCode, platform::kExitFailed);
}

// The command file changes between the opening and Start: the journal lists what the run does
// (the main keywords as opened, the registry and deletion blocks as the steps read them), not a
// plan of its own.
TEST_F(RunJournalTest, TheJournalListsThePlanTheRunCarriesOut) {
    scratch.Write("target/TOOLBARS/BarInfo.txt", "Curve = 48, 15, Curve.bmp\r\n");
    scratch.Write("target/old.dll", "old");
    const std::string journal = Run({":WIN32"}, {":WIN32", ":VELM_TOOLBAR", ":DEL_START", "old.dll", ":DEL_END"});
    EXPECT_EQ(journal.find("\ntoolbar add "), std::string::npos) << journal;
    EXPECT_EQ(scratch.Read("target/TOOLBARS/BarInfo.txt"), "Curve = 48, 15, Curve.bmp\r\n");
    EXPECT_TRUE(HasLine(journal, "delete old.dll: done")) << journal;
    EXPECT_FALSE(scratch.Exists("target/old.dll"));
    EXPECT_EQ(exitCode, platform::kExitDone);
}

#ifndef _WIN32
// The registry store cannot be reached (a file stands where its folder would be): each value and
// the remembered folder say why. (Windows' registry is the system's own: nothing to block there.)
TEST_F(RunJournalTest, RegistryValuesThatCannotBeWrittenGiveTheSystemsReason) {
    scratch.Write("blocker", "a file");
    setenv("MORAVEL_REGISTRY_DIR", scratch.At("blocker/registry").c_str(), 1);
    const std::string journal =
        Run({":WIN32", ":DIR", "Software\\RunJournal", ":REG_ENTRY", "HKEY_CURRENT_USER", "Software\\RunJournal",
             "Path", "[TARGETDIR]bin"});
    const std::string folder = scratch.At("target") + "/";
    EXPECT_TRUE(HasLine(journal, "registry HKEY_CURRENT_USER\\Software\\RunJournal Path = " + folder +
                                     "bin (new): failed: Not a directory"))
        << journal;
    EXPECT_TRUE(HasLine(journal, "remember HKEY_CURRENT_USER\\Software\\RunJournal DIR = " + folder +
                                     ": failed: Not a directory"))
        << journal;
    EXPECT_EQ(exitCode, platform::kExitFailed);
}
#endif

}  // namespace
