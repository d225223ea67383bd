// Files held by other programs on Windows: an open without sharing, and the Restart Manager for
// the holders' names. rstrtmgr.dll is no Known DLL, so it is loaded from the system folder by
// hand, never imported (an import would be looked for beside the program first).
#include <windows.h>
#undef ReplaceFile  // windows.h maps it to ReplaceFileA, which would rename ours

#include <algorithm>
#include <string>

#include "platform/file_in_use.h"
#include "platform/file_system.h"

namespace platform {

namespace {

// The Restart Manager's types, as rstrtmgr.dll takes them (MinGW ships no header for it).
constexpr int kSessionKeyChars = 32;  // CCH_RM_SESSION_KEY
constexpr int kAppNameChars = 255;     // CCH_RM_MAX_APP_NAME
constexpr int kServiceNameChars = 63;  // CCH_RM_MAX_SVC_NAME
struct RmUniqueProcess {
    DWORD processId;
    FILETIME processStartTime;
};
struct RmProcessInfo {
    RmUniqueProcess process;
    WCHAR appName[kAppNameChars + 1];
    WCHAR serviceShortName[kServiceNameChars + 1];
    int applicationType;
    ULONG appStatus;
    DWORD sessionId;
    BOOL restartable;
};
using RmStartSessionFn = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using RmRegisterResourcesFn = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RmUniqueProcess*, UINT, LPCWSTR*);
using RmGetListFn = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RmProcessInfo*, LPDWORD);
using RmEndSessionFn = DWORD(WINAPI*)(DWORD);

struct RestartManager {
    RmStartSessionFn start = nullptr;
    RmRegisterResourcesFn registerResources = nullptr;
    RmGetListFn getList = nullptr;
    RmEndSessionFn end = nullptr;
    bool Usable() const { return start && registerResources && getList && end; }
};

template <typename Fn>
Fn Function(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loaded once and kept; its functions null where the system has none.
const RestartManager& TheRestartManager() {
    static const RestartManager manager = [] {
        RestartManager found;
        HMODULE module = LoadLibraryExA("rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) return found;
        found.start = Function<RmStartSessionFn>(module, "RmStartSession");
        found.registerResources = Function<RmRegisterResourcesFn>(module, "RmRegisterResources");
        found.getList = Function<RmGetListFn>(module, "RmGetList");
        found.end = Function<RmEndSessionFn>(module, "RmEndSession");
        return found;
    }();
    return manager;
}

std::wstring Wide(const std::string& ansi) {
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const WCHAR* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

}  // namespace

bool IsHeldByAnotherProgram(const std::string& path) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

std::vector<std::string> ProgramsHolding(const std::string& path) {
    std::vector<std::string> names;
    const RestartManager& manager = TheRestartManager();
    if (!manager.Usable()) return names;
    DWORD session = 0;
    WCHAR key[kSessionKeyChars + 1] = {};
    if (manager.start(&session, 0, key) != ERROR_SUCCESS) return names;
    const std::wstring file = Wide(path);
    LPCWSTR files[] = {file.c_str()};
    if (manager.registerResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
        std::vector<RmProcessInfo> processes(4);
        for (int round = 0; round < 4; ++round) {  // the list may grow between two calls
            UINT needed = 0;
            UINT count = static_cast<UINT>(processes.size());
            DWORD reasons = 0;
            const DWORD result = manager.getList(session, &needed, &count, processes.data(), &reasons);
            if (result == ERROR_MORE_DATA) {
                processes.resize(needed + 1);
                continue;
            }
            if (result != ERROR_SUCCESS) break;
            for (UINT i = 0; i < count; ++i) {
                std::string name = Utf8(processes[i].appName);
                if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            }
            break;
        }
    }
    manager.end(session);
    return names;
}

bool LastFailureIsBriefHold() {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool ReplaceFileRetrying(const std::string& from, const std::string& to, const RetryNote& note) {
    return RetryBriefHolds([&] { return ReplaceFile(from, to); }, note);
}

bool UnlinkRetrying(const std::string& path, const RetryNote& note) {
    // A read-only file stays read-only however long one waits.
    if (IsReadOnly(path)) return Unlink(path);
    return RetryBriefHolds([&] { return Unlink(path); }, note);
}

}  // namespace platform
