/*
 * Runs the journal against real files in a scratch folder: how a run's file gets its name, what it
 * holds during and after the run, and what happens when it cannot be opened. A journal gets its
 * path when constructed but keeps lines only from Begin on; End adds the outcome.
 */
#include "moravel/journal.h"

#include <gtest/gtest.h>

#include "moravel/journal_place.h"
#include "package_fixture.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"

namespace {

using moravel_test::ScratchFolder;

// 2026-12-16 23:40:01 UTC
constexpr std::time_t kStart = 1797464401;

TEST(JournalPlace, RunsInTheSameSecondGetFilesOfTheirOwn) {
    ScratchFolder folder;
    const std::string logs = folder.At("state/moravel/logs");
    ASSERT_TRUE(platform::CreateFolderPath(logs));  // every missing level
    ASSERT_TRUE(platform::IsDirectory(logs));
    for (const char* expected : {"20261216-234001.log", "20261216-234001-2.log", "20261216-234001-3.log"}) {
        // The name depends on what already exists: the file written at the end of each pass pushes
        // the next call to -2, then to -3.
        const std::string path = moravel::NewJournalPath(logs, kStart);
        EXPECT_EQ(path, folder.At(std::string("state/moravel/logs/") + expected));
        folder.Write(std::string("state/moravel/logs/") + expected, "taken");
    }
    EXPECT_EQ(moravel::JournalTime(kStart), "2026-12-16T23:40:01Z");
}

TEST(Journal, WritesItsLinesAsTheRunGoes) {
    ScratchFolder folder;
    folder.MakeFolder("pkg");
    moravel::Journal journal(folder.At("run.log"));
    journal.Line("dropped: the journal has not begun");
    ASSERT_TRUE(journal.Begin(folder.At("pkg")));
    journal.Message("エラー： ファイルのコピーに失敗しました", moravel::MessageKind::Error);
    // Written at once: a run killed now leaves these lines.
    const std::string soFar = folder.Read("run.log");
    EXPECT_NE(soFar.find("\nmessage error エラー： ファイルのコピーに失敗しました\n"), std::string::npos) << soFar;
    journal.End("failed", 4);
    const std::string text = folder.Read("run.log");
    // With position 0, rfind matches only at the very start, so nothing may precede the header.
    EXPECT_EQ(text.rfind("Moravel journal\nstart ", 0), 0u) << text;
    EXPECT_NE(text.find("\npackage "), std::string::npos);
    EXPECT_NE(text.find("\noutcome failed, exit code 4\nend "), std::string::npos) << text;
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_FALSE(journal.Failed());
}

TEST(Journal, OneThatCannotBeWrittenSaysSoAndTakesLinesAllTheSame) {
    ScratchFolder folder;
    folder.Write("file", "x");
    // "file" is a regular file, so nothing can be created below it and Begin must fail.
    moravel::Journal journal(folder.At("file/run.log"));
    EXPECT_FALSE(journal.Begin(folder.Path()));
    EXPECT_TRUE(journal.Failed());
    // Nothing is expected of these calls but that they return.
    journal.Message("text", moravel::MessageKind::Information);
    journal.End("done", 0);
}

}  // namespace
