/*
 * Checks that on Windows a double dash does not introduce a switch.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLineWin, OnlyTheSlashSpellsASwitch) {
    EXPECT_FALSE(platform::ParseSwitch("--out=C:\\plan.txt", {"out"}));
}
