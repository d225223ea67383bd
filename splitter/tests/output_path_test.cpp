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

// Names read back to their input exactly where a split or a merge writes them, in any letter
// case; near misses are no outputs.
TEST(OutputPathTest, InputOfAnOutputName) {
    const OutputPathCase cases[] = {
        {"C:\\NC\\PART_O0010.NC", "C:\\NC\\PART.NC"},
        {"PART_O12345.NC", "PART.NC"},
        {"PART_O-005.NC", "PART.NC"},
        {"PART_O-2147483648.NC", "PART.NC"},
        {"PART_etc.NC", "PART.NC"},
        {"PART_merged.NC", "PART.NC"},
        {"PART_merged2.NC", "PART.NC"},
        {"PART_merged9999.NC", "PART.NC"},
        {"part_o0010.nc", "part.nc"},
        {"Part_ETC.Nc", "Part.Nc"},
        {"PART_O0010", "PART"},
        {"PART_O0010.A.B", "PART.A.B"},
        {".PART_etc", ".PART"},
        {".PART_O0010.NC", ".PART.NC"},
        {"A_B_O0010.NC", "A_B.NC"},
        {"PART_O0010_etc.NC", "PART_O0010.NC"},
        {"C:\\NC_O0010.V2\\PART.NC", ""},  // a folder name is no output name
        {"PART.NC_O0010", ""},                // not where OutputPath puts it
        {"PART_O0010X.NC", ""},
        {"PART_O010.NC", ""},                 // four digits at least
        {"PART_O00010.NC", ""},
        {"PART_O.NC", ""},
        {"PART_O+010.NC", ""},
        {"PART_O 010.NC", ""},
        {"PART_O99999999999.NC", ""},         // beyond any program number
        {"PART_merged1.NC", ""},
        {"PART_merged02.NC", ""},
        {"PART_merged10000.NC", ""},
        {"PART_mergedX.NC", ""},
        {"PART_etc2.NC", ""},
        {"_O0010.NC", ""},                    // its input would be ".NC", whose output is ".NC_O0010"
        {"_etc", ""},
        {"PART.NC", ""},
        {"", ""},
    };
    for (const OutputPathCase& c : cases) EXPECT_EQ(InputPathOfOutput(c.input), c.expected) << "output " << c.input;
}

// In code page 932, 0x83 0x5F is one character: its second byte is no underscore.
TEST(OutputPathTest, DoubleByteCharacterIsNoUnderscore) {
    if (!platform::IsLeadByte(0x83)) GTEST_SKIP() << "the active code page has no double-byte characters";
    EXPECT_EQ(InputPathOfOutput("A\x83_etc.NC"), "");
    EXPECT_EQ(InputPathOfOutput("A\x83\x5F_etc.NC"), "A\x83\x5F.NC");
}

}  // namespace
}  // namespace tesslin
