/*
 * Converts text between UTF-8, the locale's encoding and wide characters, and measures, clips and
 * wraps it in screen cells. The decoders never fail: bad input yields a replacement character and
 * reading goes on one byte later. Clipping and wrapping both add up CellWidth character by
 * character, which must agree with what Printable draws. One wide character stands for one whole
 * code point, which needs the 32-bit wchar_t of Linux.
 */
#include "terminal/text_cells.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace ui::terminal {

namespace {
constexpr wchar_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

// The lead byte gives the number of continuation bytes and the first bits; each further byte adds
// six. E3 81 82 starts with 3, becomes 0xC1 and then 0x3042.
std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            // A continuation byte without a lead, or a byte that cannot start a sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[i + k]))) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // Smallest code point for each sequence length. C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skips just the lead byte, so a valid character right after a broken sequence is
            // kept. A cut-off E3 81 gives two replacements.
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view wide) {
    std::string out;
    for (wchar_t wc : wide) {
        auto cp = static_cast<char32_t>(wc);
        // Surrogates and values past the Unicode range have no valid UTF-8 form.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+3042 splits into 3, 1 and 2, giving E3 81 82.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::wstring WideFromLocale(std::string_view bytes) {
    std::wstring out;
    std::mbstate_t state{};
    std::size_t i = 0;
    while (i < bytes.size()) {
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, bytes.data() + i, bytes.size() - i, &state);
        // -1 means invalid bytes, -2 a character cut off at the end. The state is undefined after
        // an error and has to be reset before going on.
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            out.push_back(kReplacement);
            state = std::mbstate_t{};
            ++i;
            continue;
        }
        out.push_back(wc);
        // mbrtowc returns 0 for a NUL byte; without the 1 the loop would never move on.
        i += n == 0 ? 1 : n;
    }
    return out;
}

std::string LocaleFromWide(std::wstring_view wide) {
    std::string out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (wchar_t wc : wide) {
        std::size_t n = std::wcrtomb(buffer, wc, &state);
        // A character the locale cannot express becomes '?', and the rest is still converted.
        if (n == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            out.push_back('?');
            continue;
        }
        out.append(buffer, n);
    }
    return out;
}

int CellWidth(wchar_t c) {
    // Printable draws these as '?', so they take one cell; wcwidth would give -1, or 0 for NUL.
    if (c < 0x20 || c == 0x7F) return 1;
    const int w = ::wcwidth(c);
    if (w < 0) return 1;
    return w;
}

int CellWidth(std::wstring_view text) {
    int cells = 0;
    for (wchar_t c : text) cells += CellWidth(c);
    return cells;
}

wchar_t Printable(wchar_t c) {
    if (c < 0x20 || c == 0x7F) return L'?';
    if (::wcwidth(c) < 0) return L'?';
    return c;
}

// A wide character is never cut in half: two of them clipped to 3 cells leave one, 2 cells wide.
// Combining marks take no cells, so they still join a full line.
std::wstring ClipToCells(std::wstring_view text, int cells) {
    std::wstring out;
    int used = 0;
    for (wchar_t c : text) {
        const int w = CellWidth(c);
        if (used + w > cells) break;
        out.push_back(c);
        used += w;
    }
    return out;
}

// Fills a line until the next character no longer fits, then breaks after the last blank and
// carries the rest over. "ab cde" in 5 cells: at 'e' the line is "ab cd", so "ab" goes out and
// "cd" starts the next line, which becomes "cde".
std::vector<std::wstring> WrapToCells(std::wstring_view text, int cells) {
    std::vector<std::wstring> lines;
    if (cells < 1) cells = 1;
    std::wstring line;
    int used = 0;
    std::size_t lastBlank = std::wstring::npos;  // position in `line` just after a blank
    auto flush = [&] {
        lines.push_back(line);
        line.clear();
        used = 0;
        lastBlank = std::wstring::npos;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            // CR LF counts as one break, not two.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            flush();
            continue;
        }
        const int w = CellWidth(c);
        // The test for an empty line lets a character wider than `cells` stand alone, with no
        // empty line put before it.
        if (used + w > cells && !line.empty()) {
            if (c == L' ') {  // a blank at the break disappears
                flush();
                continue;
            }
            // If the blank is the last character of the line, nothing has to be carried over.
            if (lastBlank != std::wstring::npos && lastBlank < line.size()) {
                std::wstring rest = line.substr(lastBlank);
                line.erase(lastBlank);
                while (!line.empty() && line.back() == L' ') line.pop_back();
                flush();
                line = rest;
                used = CellWidth(line);
            } else {
                flush();
            }
        }
        line.push_back(c);
        used += w;
        if (c == L' ') lastBlank = line.size();
    }
    // Empty text still gives one empty line, while a final line break adds none.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::wstring WithoutAccessMarks(std::wstring_view text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            // Whatever follows the mark is copied unseen, which is how "&&" leaves one '&'. A mark
            // at the very end is dropped.
            if (i + 1 < text.size()) out.push_back(text[++i]);
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

wchar_t AccessKey(std::wstring_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        // A doubled '&' is a literal one and is skipped as a pair: in "R&&D &X" the key is X, not
        // D.
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[i + 1])));
    }
    return 0;
}

}  // namespace ui::terminal
