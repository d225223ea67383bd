/*
 * Translates a terminal key into the Windows virtual-key code that would type it, taking named
 * keys from a switch and characters from CharacterKey. Shift is not reported, so both characters
 * of one key give the same code.
 */
#include <cwctype>

#include "terminal/keys.h"

namespace ui::terminal {

namespace {

constexpr int kProcessKey = 0xE5;

// Punctuation of the US layout: the character and the virtual key that types it.
struct PunctuationKey {
    wchar_t ch;
    int vk;
};
// Needed because character codes and virtual keys overlap: '.' is 0x2E as a character, but 0x2E as
// a virtual key is Delete.
constexpr PunctuationKey kPunctuation[] = {
    {L';', 0xBA}, {L':', 0xBA}, {L'=', 0xBB}, {L'+', 0xBB}, {L',', 0xBC}, {L'<', 0xBC},
    {L'-', 0xBD}, {L'_', 0xBD}, {L'.', 0xBE}, {L'>', 0xBE}, {L'/', 0xBF}, {L'?', 0xBF},
    {L'`', 0xC0}, {L'~', 0xC0}, {L'[', 0xDB}, {L'{', 0xDB}, {L'\\', 0xDC}, {L'|', 0xDC},
    {L']', 0xDD}, {L'}', 0xDD}, {L'\'', 0xDE}, {L'"', 0xDE},
    {L')', '0'}, {L'!', '1'}, {L'@', '2'}, {L'#', '3'}, {L'$', '4'}, {L'%', '5'},
    {L'^', '6'}, {L'&', '7'}, {L'*', '8'}, {L'(', '9'},
};

int CharacterKey(wchar_t c) {
    // Letter keys have the code of the capital, so 'a' and 'A' both give 0x41.
    if (c >= L'a' && c <= L'z') return c - L'a' + 'A';
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return c;
    for (const auto& p : kPunctuation) {
        if (p.ch == c) return p.vk;
    }
    // Characters outside the tables, Japanese ones for example, are reported as handled by an
    // input method.
    return kProcessKey;
}

}  // namespace

int VirtualKeyOf(const Key& key) {
    switch (key.name) {
        case KeyName::Char: return CharacterKey(key.ch);
        case KeyName::Enter: return 0x0D;
        case KeyName::Escape: return 0x1B;
        case KeyName::Tab:
        // Shift+Tab is the same key as Tab; callers that care must look at the key's name.
        case KeyName::BackTab: return 0x09;
        case KeyName::Space: return 0x20;
        case KeyName::PageUp: return 0x21;
        case KeyName::PageDown: return 0x22;
        case KeyName::End: return 0x23;
        case KeyName::Home: return 0x24;
        case KeyName::Left: return 0x25;
        case KeyName::Up: return 0x26;
        case KeyName::Right: return 0x27;
        case KeyName::Down: return 0x28;
        case KeyName::Delete: return 0x2E;
        case KeyName::Backspace: return 0x08;
        case KeyName::AltSpace:  // a system key (WM_SYSKEYDOWN), not a key-down of the dialog
        case KeyName::None:
        // 0 means there is no virtual key to report.
        case KeyName::Resize: return 0;
    }
    return 0;
}

}  // namespace ui::terminal
