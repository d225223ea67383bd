// The version as the program prints it: from the version resource that windres compiled into the
// test program's embedded resources (test_dialogs.rc), not from a string in the code.
#include <gtest/gtest.h>

#include "ui/command_line_answer.h"

namespace {

TEST(ProgramVersion, ProductNameAndFileVersionFromTheResource) {
    EXPECT_EQ(ui::ProgramVersionText(), "Test ダイアログ 2.3.40.65535");
}

}  // namespace
