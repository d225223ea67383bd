#pragma once
// Functions of system DLLs that the programs do not import. Only Known DLLs may be imported:
// the loader takes those from the system folder, any other from the program's folder first,
// before the program's code runs (and under Wine even the Known DLLs' own imports). These are
// loaded from the system folder when first needed, and stay loaded.
#include "win32/windows_api.h"

namespace ui::win32 {

// The DLL `name` from the system folder; null when it cannot be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// Loads, once, the system DLLs that the shell's folder picker and the common dialogs load by
// name on their own (comctl32, uxtheme, dwmapi, version): a later load by name then finds them
// in place. The default DLL directories set at start keep such loads in the system folder on
// Windows, but not every loader applies them to delay-loaded imports (Wine's does not).
void PreloadShellDependencies();

// The function `name` of the system DLL `dll`, as `Fn` (e.g. decltype(&::SHGetMalloc)); null
// when the DLL or the function is missing.
template <typename Fn>
Fn SystemFunction(const wchar_t* dll, const char* name) {
    HMODULE module = SystemLibrary(dll);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace ui::win32
