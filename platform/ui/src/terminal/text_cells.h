#pragma once
// Text as the terminal sees it: wide characters, each taking one or two cells.
// Dialog texts arrive as UTF-8 whatever the locale; file names arrive in the locale's encoding.
#include <string>
#include <string_view>
#include <vector>

namespace ui::terminal {

std::wstring WideFromUtf8(std::string_view utf8);  // invalid bytes become U+FFFD
std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromLocale(std::string_view bytes);  // file names; undecodable bytes become U+FFFD
std::string LocaleFromWide(std::wstring_view wide);

// Cells a character takes on screen: 2 for wide (East Asian) characters, 0 for combining marks,
// 1 for everything else, control characters included (they are drawn as a placeholder).
int CellWidth(wchar_t c);
int CellWidth(std::wstring_view text);
// The character drawn for `c`: control characters become '?'.
wchar_t Printable(wchar_t c);

// The longest head of `text` that fits in `cells`.
std::wstring ClipToCells(std::wstring_view text, int cells);
// `text` broken into lines of at most `cells` cells: at line breaks (CR LF, LF, CR), at blanks
// where possible, else between characters (Japanese has no blanks).
std::vector<std::wstring> WrapToCells(std::wstring_view text, int cells);

// "&File" -> "File", "&&" -> "&": the access-key marks of Windows control texts.
std::wstring WithoutAccessMarks(std::wstring_view text);
// The character marked with '&', upper-cased; 0 when there is none.
wchar_t AccessKey(std::wstring_view text);

}  // namespace ui::terminal
