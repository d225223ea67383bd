/*
 * Checks that a double dash introduces a switch, its name matched regardless of case, while a
 * single dash does not.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLinePosix, DoubleDashSpellsASwitchToo) {
    const auto parsed = platform::ParseSwitch("--Out=/tmp/plan.txt", {"out"});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "out");
    EXPECT_EQ(parsed->value, "/tmp/plan.txt");
    EXPECT_FALSE(platform::ParseSwitch("-out", {"out"}));
}
