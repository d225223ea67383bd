// Names from a command file must stay inside the folder they are joined to.
#include <gtest/gtest.h>

#include <string>

#include "platform/mbstring.h"
#include "relative_path.h"

using namespace moravel;

namespace {

struct PathCase {
    const char* path;
    bool contained;
};

class Containment : public testing::TestWithParam<PathCase> {};

TEST_P(Containment, Decides) {
    EXPECT_EQ(IsContainedRelativePath(GetParam().path), GetParam().contained) << '"' << GetParam().path << '"';
}

INSTANTIATE_TEST_SUITE_P(RelativePath, Containment, testing::Values(
    PathCase{"cache", true},
    PathCase{"bin\\old.dll", true},
    PathCase{"bin/old.dll", true},
    PathCase{"logs\\", true},
    PathCase{".\\logs", true},
    PathCase{"a\\.\\b", true},
    PathCase{"a..", true},
    PathCase{"..a\\b", true},
    PathCase{"a\\..b", true},
    PathCase{"name with blanks", true},
    PathCase{"", false},                  // would stand for the folder itself
    PathCase{".", false},
    PathCase{".\\", false},
    PathCase{"  ", false},
    PathCase{"..", false},
    PathCase{"..\\outside", false},
    PathCase{"../outside", false},
    PathCase{"a\\..", false},
    PathCase{"a/b/../../..", false},
    PathCase{"a\\..\\b", false},           // back inside, but written to leave: refused
    PathCase{".. ", false},                // Windows drops the trailing blank
    PathCase{"...\\x", false},
    PathCase{"\\Windows", false},
    PathCase{"/etc", false},
    PathCase{"\\\\server\\share", false},
    PathCase{"//server/share", false},
    PathCase{"C:", false},
    PathCase{"C:\\Windows", false},
    PathCase{"c:relative", false}));

// 0x83 0x5C is one character of code page 932 whose second byte is a backslash: in that code page
// the name below is one component "<char>..", elsewhere it has a ".." component.
TEST(RelativePath, SecondByteBackslashIsNoSeparator) {
    const bool doubleByte = platform::IsLeadByte(0x83);
    EXPECT_EQ(IsContainedRelativePath("\x83\x5C.."), doubleByte);
    EXPECT_EQ(IsContainedRelativePath("sub\\\x83\x5C"), true);
    EXPECT_FALSE(IsContainedRelativePath("\x83\x5C\\.."));
}

}  // namespace
