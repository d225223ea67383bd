// The error messages of a failed run: the first line as it always was, the first files that failed
// with their reasons, and the journal's path when there is a journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure_report.h"

namespace {

using moravel::FailureMessage;

std::vector<std::string> Files(int count) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i) files.push_back("bin\\f" + std::to_string(i) + ".dll: Access is denied.");
    return files;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

TEST(FailureMessage, NamesAtMostFiveFilesThenTheJournal) {
    const std::string first = "エラー： ファイルのコピーに失敗しました";
    const std::string journal = "C:\\Users\\me\\AppData\\Local\\Moravel\\logs\\20261218-101500.log";
    const std::string details = "詳細: " + journal;
    struct Case {
        int files;
        std::string journal;
        std::string expected;
    };
    std::vector<std::string> five = Files(5);
    five.insert(five.begin(), first);
    const Case cases[] = {
        {0, journal, Lines({first, details})},
        {1, journal, Lines({first, Files(1)[0], details})},
        {5, journal, Lines(five) + "\n" + details},
        {6, journal, Lines(five) + "\n…\n" + details},
        {6, "", Lines(five) + "\n…"},  // no journal was written: nothing to point to
        {0, "", first},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureMessage(first, Files(c.files), c.journal), c.expected)
            << c.files << " files, journal '" << c.journal << "'";
    }
}

}  // namespace
