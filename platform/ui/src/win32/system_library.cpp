#include "win32/system_library.h"

#include <string>

namespace ui::win32 {

HMODULE SystemLibrary(const wchar_t* name) {
    constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    if (HMODULE module = LoadLibraryExW(name, nullptr, kSearchSystem32)) return module;
    // Windows 7 without the update that brings the flag refuses it: name the file in full.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void PreloadShellDependencies() {
    static const bool loaded = [] {
        for (const wchar_t* name : {L"comctl32.dll", L"uxtheme.dll", L"dwmapi.dll", L"version.dll"}) {
            SystemLibrary(name);
        }
        return true;
    }();
    (void)loaded;
}

}  // namespace ui::win32
