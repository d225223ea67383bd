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

TEST(CommandLine, KnownSwitchesOnlyAndWithoutRegardToCase) {
    const auto parse = [](std::string_view word) { return platform::ParseSwitch(word, {"preview", "dir"}); };
    auto preview = parse("/PreView");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->name, "preview");
    EXPECT_FALSE(preview->hasValue);

    auto dir = parse("/DIR=C:\\a=b");
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->name, "dir");
    EXPECT_TRUE(dir->hasValue);
    EXPECT_EQ(dir->value, "C:\\a=b");

    auto empty = parse("/dir=");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->hasValue);
    EXPECT_EQ(empty->value, "");

    EXPECT_FALSE(parse("/tmp/a.nc"));  // a path, not a switch
    EXPECT_FALSE(parse("preview"));
    EXPECT_FALSE(parse("/previews"));
}

}  // namespace
