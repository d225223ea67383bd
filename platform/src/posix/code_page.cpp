#include "posix/code_page.h"

#include <langinfo.h>

#include <atomic>
#include <clocale>

#include "common/code_page_932.h"
#include "platform/mbstring.h"

namespace platform::posix {
namespace {

// Upper case without '-' and '_': "Shift_JIS", "SHIFT-JIS" and "shiftjis" compare equal.
std::string NormalizedCodeset(std::string_view codeset) {
    std::string name;
    for (char c : codeset) {
        if (c == '-' || c == '_') continue;
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

std::atomic<const CodePage*> g_selected{nullptr};

}  // namespace

CodePage CodePageForCodeset(std::string_view codeset) {
    const std::string name = NormalizedCodeset(codeset);
    CodePage page;
    if (name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "WINDOWS31J" ||
        name == "MSKANJI") {
        page.codePage932 = true;
        page.iconvName = "CP932";  // iconv's SHIFT_JIS reads 0x5C as a yen sign, CP932 as '\'
    } else if (name == "SHIFTJISX0213") {
        page.codePage932 = true;
        page.iconvName = std::string(codeset);
    } else if (name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" || name.empty()) {
        // UTF-8 has no ASCII trail bytes; the C locale says nothing about bytes above 0x7F.
    } else {
        page.iconvName = std::string(codeset);
    }
    return page;
}

CodePage CodePageFromLocale() {
    std::setlocale(LC_CTYPE, "");
    return CodePageForCodeset(nl_langinfo(CODESET));
}

const CodePage& ActiveCodePage() {
    if (const CodePage* selected = g_selected.load(std::memory_order_acquire)) return *selected;
    static const CodePage fromLocale = CodePageFromLocale();
    return fromLocale;
}

void SelectCodePage(const CodePage* page) { g_selected.store(page, std::memory_order_release); }

}  // namespace platform::posix

namespace platform {

bool IsLeadByte(unsigned char c) {
    return posix::ActiveCodePage().codePage932 && internal::IsCodePage932LeadByte(c);
}

}  // namespace platform
