/*
 * Converts text between UTF-8 and UTF-16 and exchanges it with windows through messages that carry
 * a time limit, so a hung program delays a command but does not block it for good. ReadWindowText
 * and ClassNameOf hand out UTF-8 by way of Narrow, and Quoted and Print turn that into output.
 */
#include "window_text.h"

#include <cstdio>
#include <vector>

namespace windriver {
namespace {

constexpr UINT kAnswerTimeoutMs = 5000;
constexpr std::size_t kTextBufferChars = 1 << 16;

}  // namespace

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. The explicit length lets the view lack a terminator and keeps
    // one out of the count: the two bytes of "é" give 1. A failed conversion yields an empty
    // string.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    if (count > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

bool ReadWindowText(HWND window, std::string& utf8) {
    std::vector<wchar_t> buffer(kTextBufferChars, L'\0');
    DWORD_PTR copied = 0;
    // WM_GETTEXT is sent because GetWindowTextW does not fetch the text of a control in another
    // process.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied)) {
        return false;
    }
    if (copied >= buffer.size()) copied = buffer.size() - 1;
    utf8 = Narrow(std::wstring_view(buffer.data(), copied));
    return true;
}

bool WriteWindowText(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    // Two conditions: the window answered in time, and its answer says that it accepted the text.
    return SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                               kAnswerTimeoutMs, &result) != 0 &&
           result != 0;
}

std::string ClassNameOf(HWND window) {
    wchar_t name[256] = L"";
    const int length = GetClassNameW(window, name, 256);
    return Narrow(std::wstring_view(name, length > 0 ? static_cast<std::size_t>(length) : 0));
}

std::string Quoted(std::string_view utf8) {
    std::string out = "\"";
    // Going byte by byte is enough: the bytes of a multibyte UTF-8 character are all 0x80 or above
    // and match none of the cases.
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

void Print(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    // Flushed at once, so that a reader on a pipe gets each piece while later commands are still
    // waiting.
    std::fflush(stdout);
}

}  // namespace windriver
