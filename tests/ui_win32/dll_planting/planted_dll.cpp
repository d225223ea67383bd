// A DLL that someone dropped beside a program under a system DLL's name. When any process loads
// it, it leaves a file "<its own name>.loaded" in the folder that PLANTED_DLL_MARKERS names, so a
// test sees every load, whatever the program does next.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("PLANTED_DLL_MARKERS", folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return TRUE;
    char module[MAX_PATH];
    const DWORD got = GetModuleFileNameA(self, module, sizeof module);
    if (got == 0 || got >= sizeof module) return TRUE;
    const char* name = module;
    for (const char* p = module; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    char marker[2 * MAX_PATH + 16];
    wsprintfA(marker, "%s\\%s.loaded", folder, name);
    HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return TRUE;
}
