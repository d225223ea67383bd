/*
 * Pins the wording a user sees when programs hold files open. One test formats a single file with
 * its programs; the other builds lists of several lengths and compares the whole message.
 */
#include "files_in_use.h"

#include <gtest/gtest.h>

#include "moravel/moravel_texts.h"
#include "platform/path.h"

namespace moravel {
namespace {

TEST(FilesInUse, AFileIsNamedWithItsProgramsWhereKnown) {
    const std::string sep(1, platform::PathSeparator());
    // The backslash in the given name comes out as the platform's separator.
    EXPECT_EQ(HeldFileText({"bin\\tool.dll", {}}), "bin" + sep + "tool.dll");
    EXPECT_EQ(HeldFileText({"app.exe", {"App", "Indexer"}}), "app.exe (App, Indexer)");
}

// The message names ten files at most, then says there are more.
TEST(FilesInUse, TheMessageNamesTheFirstTenFiles) {
    const struct {
        std::size_t files;
        std::size_t named;
        // At exactly 10 files no closing line follows; 11 is the first count that adds it, and 25
        // still adds just one.
        bool more;
    } cases[] = {{1, 1, false}, {10, 10, false}, {11, 10, true}, {25, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        std::vector<HeldFile> held;
        for (std::size_t i = 0; i < c.files; ++i) held.push_back({"f" + std::to_string(i) + ".dll", {"P"}});
        const std::string message = FilesInUseMessage(held);
        std::string expected = kTextFilesInUse;
        for (std::size_t i = 0; i < c.named; ++i) expected += "\nf" + std::to_string(i) + ".dll (P)";
        if (c.more) expected += "\n…";
        EXPECT_EQ(message, expected);
    }
}

}  // namespace
}  // namespace moravel
