// The code page of the Linux layer comes from the locale's codeset.
#include <gtest/gtest.h>

#include <clocale>

#include "../../src/posix/code_page.h"
#include "platform/encoding.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "posix_test_support.h"

namespace {

using platform::posix::CodePage;
using platform::posix::CodePageForCodeset;
using platform_test::RunInChild;

// Selects `page` for the life of the object, then code page 932 again (the tests' default).
class ScopedCodePage {
public:
    explicit ScopedCodePage(const CodePage& page) : page_(page) { platform::posix::SelectCodePage(&page_); }
    ~ScopedCodePage() {
        static const CodePage codePage932 = CodePageForCodeset("CP932");
        platform::posix::SelectCodePage(&codePage932);
    }

private:
    CodePage page_;
};

TEST(CodePagePosix, CodesetsThatMeanCodePage932) {
    struct Case {
        const char* codeset;
        bool codePage932;
        const char* iconvName;
    };
    const Case cases[] = {
        {"SHIFT_JIS", true, "CP932"}, {"Shift-JIS", true, "CP932"}, {"SJIS", true, "CP932"},
        {"CP932", true, "CP932"},     {"WINDOWS-31J", true, "CP932"}, {"SHIFT_JISX0213", true, "SHIFT_JISX0213"},
        {"UTF-8", false, ""},         {"utf8", false, ""},           {"ANSI_X3.4-1968", false, ""},
        {"EUC-JP", false, "EUC-JP"},  {"ISO-8859-1", false, "ISO-8859-1"},
    };
    for (const Case& c : cases) {
        const CodePage page = CodePageForCodeset(c.codeset);
        EXPECT_EQ(page.codePage932, c.codePage932) << c.codeset;
        EXPECT_EQ(page.iconvName, c.iconvName) << c.codeset;
    }
}

TEST(CodePagePosix, TheLocaleDecides) {
    // In a child: the environment is read when the locale is set.
    EXPECT_EQ(RunInChild([] {
                  setenv("LC_ALL", "C.UTF-8", 1);
                  const CodePage page = platform::posix::CodePageFromLocale();
                  return !page.codePage932 && page.iconvName.empty() ? 0 : 1;
              }),
              0);
    const int sjis = RunInChild([] {
        setenv("LC_ALL", "ja_JP.SJIS", 1);
        if (std::setlocale(LC_CTYPE, "") == nullptr) return 2;  // locale not generated here
        return platform::posix::CodePageFromLocale().codePage932 ? 0 : 1;
    });
    if (sjis == 2) GTEST_SKIP() << "locale ja_JP.SJIS is not installed";
    EXPECT_EQ(sjis, 0);
}

TEST(CodePagePosix, Utf8HasNoDoubleByteCharacters) {
    ScopedCodePage utf8(CodePageForCodeset("UTF-8"));
    EXPECT_FALSE(platform::IsLeadByte(0x83));
    EXPECT_FALSE(platform::IsLeadByte(0xE3));
    EXPECT_EQ(platform::NativePath("a\\\x83\x5C"), "a/\x83/");  // 0x5C is a backslash in UTF-8 text
    EXPECT_EQ(platform::FindChar("\x83\x5C", '\\'), 1u);
    EXPECT_EQ(platform::AnsiToUtf8("\xE8\xA1\xA8\xFF"), "\xE8\xA1\xA8\xFF");  // unchanged
    EXPECT_EQ(platform::Utf8ToAnsi("\xE8\xA1\xA8"), "\xE8\xA1\xA8");
}

TEST(CodePagePosix, Cp932IconvKeepsTheBackslash) {
    // iconv's SHIFT_JIS turns 0x5C into a yen sign; paths need it as '\'.
    ScopedCodePage sjis(CodePageForCodeset("SHIFT_JIS"));
    EXPECT_EQ(platform::AnsiToUtf8("C:\\\x95\x5C"), "C:\\\xE8\xA1\xA8");
}

}  // namespace
