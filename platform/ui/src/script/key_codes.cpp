/*
 * Only the first byte of the text is looked at, and the tests run from letters and digits through
 * two punctuation tables to a fallback.
 */
#include "script/key_codes.h"

#include <cctype>

namespace ui::script {

int VirtualKeyOf(std::string_view utf8Character) {
    const unsigned char c = static_cast<unsigned char>(utf8Character.empty() ? 0 : utf8Character[0]);
    if (c >= 0x80) return 0xE5;  // VK_PROCESSKEY: text that an input method delivers
    if (std::isalpha(c)) return std::toupper(c);
    if (std::isdigit(c) || c == ' ') return c;
    // Punctuation: the OEM key that carries the character, with or without Shift.
    static constexpr struct {
        char characters[3];
        int key;
    } kOemKeys[] = {{";:", 0xBA}, {"=+", 0xBB}, {",<", 0xBC}, {"-_", 0xBD}, {".>", 0xBE}, {"/?", 0xBF},
                    {"`~", 0xC0}, {"[{", 0xDB}, {"\\|", 0xDC}, {"]}", 0xDD}, {"'\"", 0xDE}};
    for (const auto& oem : kOemKeys) {
        if (c == static_cast<unsigned char>(oem.characters[0]) || c == static_cast<unsigned char>(oem.characters[1])) {
            return oem.key;
        }
    }
    // The position is the digit on the same key: '%' is at 5, so it gives '5'.
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit) {
        if (c == static_cast<unsigned char>(kShiftedDigits[digit])) return '0' + digit;
    }
    // Control characters end here and keep their value, so '\r' gives 13; empty text gives 0.
    return c;
}

}  // namespace ui::script
