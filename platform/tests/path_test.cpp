/*
 * Checks path helpers on text whose last byte may be a backslash that is really the second half of
 * a kanji. Expected results take the separator from PathSeparator(), because an added or converted
 * separator is the platform's own, while one already present is kept.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

#include "platform/mbstring.h"

namespace {

using platform::npos;

const std::string kHyo = "\x95\x5C";  // a kanji of code page 932 whose trail byte is '\'

TEST(Path, SeparatorsAreWholeCharacters) {
    EXPECT_TRUE(platform::IsPathSeparator('\\'));
    EXPECT_TRUE(platform::IsPathSeparator(platform::PathSeparator()));
    EXPECT_FALSE(platform::EndsWithSeparator("C:\\" + kHyo));
    EXPECT_TRUE(platform::EndsWithSeparator("C:\\" + kHyo + "\\"));
    EXPECT_FALSE(platform::EndsWithSeparator(""));
    // The bytes are 43 3A 5C 95 5C: the separator is at offset 2, and the 5C at offset 4 belongs
    // to the kanji.
    EXPECT_EQ(platform::LastSeparatorPosition("C:\\" + kHyo), 2u);
    EXPECT_EQ(platform::LastSeparatorPosition(kHyo), npos);
}

TEST(Path, TrailingSeparatorAddedOnce) {
    const std::string slash(1, platform::PathSeparator());
    EXPECT_EQ(platform::WithTrailingSeparator("C:\\App"), "C:\\App" + slash);
    EXPECT_EQ(platform::WithTrailingSeparator("C:\\App\\"), "C:\\App\\");
    EXPECT_EQ(platform::WithTrailingSeparator("C:\\" + kHyo), "C:\\" + kHyo + slash);
    EXPECT_EQ(platform::WithTrailingSeparator(""), slash);
}

TEST(Path, NativePathKeepsTrailBytes) {
    const std::string slash(1, platform::PathSeparator());
    EXPECT_EQ(platform::NativePath("bin\\" + kHyo + "\\old.dll"), "bin" + slash + kHyo + slash + "old.dll");
}

}  // namespace
