#include "platform/console.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace platform {

namespace {

// The standard output when it leads somewhere (redirected, or a console program's own), else
// the console of the process that started us, opened once.
HANDLE OutputHandle() {
    static HANDLE output = [] {
        HANDLE standard = GetStdHandle(STD_OUTPUT_HANDLE);
        if (standard != nullptr && standard != INVALID_HANDLE_VALUE &&
            GetFileType(standard) != FILE_TYPE_UNKNOWN) {
            return standard;
        }
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    }();
    return output;
}

bool WriteWholeFile(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool WriteConsoleText(std::string_view utf8) {
    // Whatever the C runtime still holds goes first, to keep the order of the lines.
    std::fflush(stdout);
    HANDLE handle = OutputHandle();
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) return WriteWholeFile(handle, utf8);
    // A console shows UTF-16 whatever its code page.
    if (utf8.empty()) return true;
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

}  // namespace platform
