// Conversions with code page 932 active (the tests select it on Linux; Wine's is 932).
#include "platform/encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Encoding, CodePage932ToUtf8AndBack) {
    const std::string ansi = "C:\\\x83\x5C\x95\x5C\\x";        // C:\ソ表\x
    const std::string utf8 = "C:\\\xE3\x82\xBD\xE8\xA1\xA8\\x";
    EXPECT_EQ(platform::AnsiToUtf8(ansi), utf8);
    EXPECT_EQ(platform::Utf8ToAnsi(utf8), ansi);
    EXPECT_EQ(platform::Utf8ToAnsi("\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F"),
              "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD");  // 終了しました
}

TEST(Encoding, MissingCharactersBecomeQuestionMarks) {
    EXPECT_EQ(platform::Utf8ToAnsi("a\xED\x95\x9C" "b"), "a?b");  // a Hangul syllable: not in 932
    EXPECT_EQ(platform::AnsiToUtf8(""), "");
}

}  // namespace
