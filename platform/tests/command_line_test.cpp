/*
 * Checks that SplitCommandLine separates words at blanks and tabs, drops double quotes but keeps
 * the blanks inside them, counts "" as an empty word, and lets an unclosed quote run to the end.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SplitsLikeWindowsPrograms) {
    struct Case { const char* line; std::vector<std::string> words; };
    const Case cases[] = {
        {"", {}},
        {"  a\tb  ", {"a", "b"}},
        {"/out=\"C:\\My Files\\plan.txt\" x", {"/out=C:\\My Files\\plan.txt", "x"}},
        {"\"\" a", {"", "a"}},
        {"\"open", {"open"}},
        {"\x83\x5c\x83\x74\x83\x67 b", {"\x83\x5c\x83\x74\x83\x67", "b"}},  // CP932 trail bytes are never blanks
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
}

}  // namespace
