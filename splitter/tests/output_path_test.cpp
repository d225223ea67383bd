#include <gtest/gtest.h>

#include "platform/mbstring.h"
#include "platform/path.h"
#include "tesslin/output_path.h"

namespace tesslin {
namespace {

struct OutputPathCase {
    const char* input;
    const char* expected;
};

// The name part goes before the first dot of the file name, never into a folder name.
// Backslash paths hold on every platform: the layer takes a backslash as a separator everywhere.
TEST(OutputPathTest, InsertsTheNamePartIntoTheFileName) {
    const OutputPathCase cases[] = {
        {"C:\\NC\\PART.NC", "C:\\NC\\PART_O0010.NC"},
        {"C:\\NC\\PART", "C:\\NC\\PART_O0010"},
        {"C:\\NC\\PART.A.B", "C:\\NC\\PART_O0010.A.B"},
        {"C:\\NC.V2\\PART.NC", "C:\\NC.V2\\PART_O0010.NC"},
        {"C:\\NC.V2\\PART", "C:\\NC.V2\\PART_O0010"},
        {".\\PART.NC", ".\\PART_O0010.NC"},
        {"..\\PART.NC", "..\\PART_O0010.NC"},
        {"PART.NC", "PART_O0010.NC"},
        {"PART", "PART_O0010"},
        {"C:\\NC\\.PART", "C:\\NC\\.PART_O0010"},         // the only dot opens the name
        {"C:\\NC\\.PART.NC", "C:\\NC\\.PART_O0010.NC"},   // a leading dot does not count
        {"C:\\NC\\PART.", "C:\\NC\\PART_O0010."},
        {"C:\\NC\\", "C:\\NC\\_O0010"},
        {"", "_O0010"},
    };
    for (const OutputPathCase& c : cases) {
        EXPECT_EQ(OutputPath(c.input, "_O0010"), c.expected) << "input " << c.input;
    }
}

TEST(OutputPathTest, NativeSeparatorsToo) {
    const std::string sep(1, platform::PathSeparator());
    EXPECT_EQ(OutputPath(sep + "nc.v2" + sep + "part.nc", "_etc"), sep + "nc.v2" + sep + "part_etc.nc");
}

// In code page 932, 0x83 0x5C is one character; its second byte is no separator.
TEST(OutputPathTest, DoubleByteCharacterIsNoSeparator) {
    if (!platform::IsLeadByte(0x83)) GTEST_SKIP() << "the active code page has no double-byte characters";
    EXPECT_EQ(OutputPath("C:\\NC.V2\\\x83\x5C.NC", "_O0010"), "C:\\NC.V2\\\x83\x5C_O0010.NC");
}

TEST(OutputPathTest, ProgramNamePartIsZeroPaddedToFour) {
    EXPECT_EQ(ProgramNamePart(10), "_O0010");
    EXPECT_EQ(ProgramNamePart(0), "_O0000");
    EXPECT_EQ(ProgramNamePart(12345), "_O12345");
    EXPECT_EQ(ProgramNamePart(-5), "_O-005");
    EXPECT_EQ(ProgramNamePart(-2147483647 - 1), "_O-2147483648");
}

}  // namespace
}  // namespace tesslin
