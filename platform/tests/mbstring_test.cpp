// Double-byte characters of code page 932 whose second byte is a backslash or a letter: 0x83 0x5C
// and 0x95 0x5C end in '\', 0x83 0x61 ends in 'a'. The tests run with code page 932 active.
#include "platform/mbstring.h"

#include <gtest/gtest.h>

namespace {

using platform::npos;

const std::string kSo = "\x83\x5C";     // a katakana whose trail byte is '\'
const std::string kHyo = "\x95\x5C";    // a kanji whose trail byte is '\'
const std::string kSmallA = "\x83\x61"; // a katakana whose trail byte is 'a'

TEST(MbString, LeadBytesOfCodePage932) {
    EXPECT_TRUE(platform::IsLeadByte(0x81));
    EXPECT_TRUE(platform::IsLeadByte(0x9F));
    EXPECT_TRUE(platform::IsLeadByte(0xE0));
    EXPECT_TRUE(platform::IsLeadByte(0xFC));
    EXPECT_FALSE(platform::IsLeadByte('\\'));
    EXPECT_FALSE(platform::IsLeadByte(0xA0));  // half-width katakana are single bytes
    EXPECT_FALSE(platform::IsLeadByte(0xDF));
}

TEST(MbString, FindCharSkipsTrailBytes) {
    const std::string path = "C:\\" + kSo + "\\" + kHyo;  // C:\ソ\表
    EXPECT_EQ(platform::FindChar(path, '\\'), 2u);
    EXPECT_EQ(platform::FindChar(path, '\\', 3), 5u);
    EXPECT_EQ(platform::FindChar(path, '\\', 6), npos);  // the trail byte of 表 is no match
    EXPECT_EQ(platform::ReverseFindChar(path, '\\'), 5u);
    EXPECT_EQ(platform::ReverseFindChar(kSo + kHyo, '\\'), npos);
    EXPECT_EQ(platform::FindChar(kSmallA + "a", 'a'), 2u);
}

TEST(MbString, FindStringStartsOnWholeCharacters) {
    const std::string text = kSo + "x\\x";  // ソx\x: bytes 83 5C 78 5C 78
    EXPECT_EQ(platform::FindString(text, "\\x"), 3u);
    EXPECT_EQ(platform::ReverseFindString(kSo + "x", "\\x"), npos);
    EXPECT_EQ(platform::ReverseFindString(text + kSo + "x", "\\x"), 3u);
    EXPECT_EQ(platform::FindString(text + text, "\\x", 4), 8u);
    EXPECT_EQ(platform::FindString(kHyo + "\\", "\\\\"), npos);  // 表 then '\' holds no "\\"
    EXPECT_EQ(platform::FindString("abc", ""), 0u);
    EXPECT_EQ(platform::FindString("ab", "abc"), npos);
    EXPECT_EQ(platform::ReverseFindString("", "a"), npos);
}

TEST(MbString, LastCharacterIsWhole) {
    EXPECT_EQ(platform::LastCharPosition("C:\\App\\"), 6u);
    EXPECT_EQ(platform::LastCharPosition("C:\\" + kHyo), 3u);  // the last character is 表, not '\'
    EXPECT_EQ(platform::LastCharPosition(""), npos);
    EXPECT_EQ(platform::LastCharPosition("a\x83"), 1u);  // a lead byte at the very end stands alone
}

TEST(MbString, UpperCasingLeavesTrailBytes) {
    EXPECT_EQ(platform::ToUpper(":reg_entry " + kSmallA + "z"), ":REG_ENTRY " + kSmallA + "Z");
    std::string s = "abc\xE0" "a";
    platform::MakeUpper(s);
    EXPECT_EQ(s, "ABC\xE0" "a");
}

TEST(MbString, SameTextIgnoringCaseComparesAsUpperCasing) {
    EXPECT_TRUE(platform::SameTextIgnoringCase("HKEY_Current_User", "hkey_current_user"));
    EXPECT_FALSE(platform::SameTextIgnoringCase("help", "hel"));
    // A trail byte that is a letter is part of its character, never folded.
    EXPECT_TRUE(platform::SameTextIgnoringCase(kSmallA + "x", kSmallA + "X"));
    EXPECT_FALSE(platform::SameTextIgnoringCase(kSmallA, "\x83\x41"));
}

}  // namespace
