#pragma once
// The 8-bit code page of the Linux layer, taken from the locale's codeset.
#include <string>
#include <string_view>

namespace platform::posix {

struct CodePage {
    bool codePage932 = false;  // lead bytes of code page 932; otherwise no double-byte characters
    std::string iconvName;     // for conversions to and from UTF-8; empty: bytes pass unchanged
};

// Shift_JIS, SJIS, CP932 and their kin give code page 932; UTF-8 and ASCII pass bytes unchanged;
// anything else converts through iconv without double-byte characters.
CodePage CodePageForCodeset(std::string_view codeset);

// setlocale(LC_CTYPE, "") and nl_langinfo(CODESET), read afresh on every call.
CodePage CodePageFromLocale();

// The code page in use: the locale's, read once, unless one was selected.
const CodePage& ActiveCodePage();

// Selects the code page whatever the locale says (tests of double-byte paths on any machine);
// nullptr goes back to the locale's.
void SelectCodePage(const CodePage* page);

}  // namespace platform::posix
