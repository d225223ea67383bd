#pragma once
// Conversions between UTF-8 (user-interface texts, kept as UTF-8 in the sources) and the active
// 8-bit code page (file contents and paths). On a UTF-8 Linux locale both are the identity.
#include <string>
#include <string_view>

namespace platform {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);  // characters the code page lacks become '?'

}  // namespace platform
