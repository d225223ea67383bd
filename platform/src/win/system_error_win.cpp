// The system's error texts on Windows: FormatMessageW of a Win32 error code, in the user's
// language as the system words it, converted to UTF-8 with the line end dropped.
#include "platform/system_error.h"

#include <windows.h>

namespace platform {

void ClearLastError() { SetLastError(ERROR_SUCCESS); }

std::string LastErrorText() {
    const DWORD code = GetLastError();
    return code == ERROR_SUCCESS ? std::string() : ErrorText(static_cast<long>(code));
}

std::string ErrorText(long code) {
    const DWORD saved = GetLastError();  // asking for the text must not change what a caller sees next
    wchar_t* wide = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&wide), 0, nullptr);
    std::string text;
    if (length > 0 && wide != nullptr) {
        int end = static_cast<int>(length);
        while (end > 0 && (wide[end - 1] == L'\r' || wide[end - 1] == L'\n' || wide[end - 1] == L' ')) --end;
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, end, nullptr, 0, nullptr, nullptr);
        if (bytes > 0) {
            text.resize(static_cast<std::size_t>(bytes));
            WideCharToMultiByte(CP_UTF8, 0, wide, end, text.data(), bytes, nullptr, nullptr);
        }
    }
    if (wide != nullptr) LocalFree(wide);
    SetLastError(saved);
    if (text.empty()) return "error " + std::to_string(code);
    return text;
}

}  // namespace platform
