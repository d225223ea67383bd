#pragma once
// UI texts are UTF-8 in the program; the wide-character API takes them as UTF-16, so they show
// right whatever the system's ANSI code page is.
#include <string>
#include <string_view>

namespace ui::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace ui::win32
