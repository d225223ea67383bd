// Conversions between UTF-8 and the system's ANSI code page, through UTF-16.
#include "platform/encoding.h"

#include <windows.h>

#include <climits>

namespace platform {

namespace {

std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), wide);
    return result;
}

std::string FromWide(UINT codePage, const std::wstring& wide) {
    if (wide.empty() || wide.size() > INT_MAX) return {};
    const int length = static_cast<int>(wide.size());
    // UTF-8 accepts no default character; the ANSI code page puts '?' for what it lacks.
    const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
    const int bytes = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, fallback, nullptr);
    if (bytes <= 0) return {};
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), length, result.data(), bytes, fallback, nullptr);
    return result;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) { return FromWide(CP_UTF8, ToWide(CP_ACP, ansi)); }

std::string Utf8ToAnsi(std::string_view utf8) { return FromWide(CP_ACP, ToWide(CP_UTF8, utf8)); }

}  // namespace platform
