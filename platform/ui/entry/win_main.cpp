// Program start on Windows: the command line as Windows hands it to a program, after its name.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cstdio>

#include "ui/app.h"

namespace {

// The text after the program name (which may stand in quotes) and the characters up to 0x20 after it.
const char* AfterProgramName(const char* commandLine) {
    const auto* p = reinterpret_cast<const unsigned char*>(commandLine);
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p > ' ') ++p;
    }
    while (*p != '\0' && *p <= ' ') ++p;
    return reinterpret_cast<const char*>(p);
}

// The scripted backend writes its transcript as UTF-8 bytes; text mode would add a CR to each line.
void BinaryStandardStreams() {
    for (FILE* stream : {stdout, stderr}) {
        const int fd = _fileno(stream);
        if (fd >= 0) _setmode(fd, _O_BINARY);
    }
}

// The programs run elevated from a package folder that may be a download folder, where anyone
// may have dropped a DLL named like a system one. From here on a DLL is looked for in the system
// folder only, also when the shell or the common dialogs load theirs. Windows 7 without the
// update that brings SetDefaultDllDirectories still loses the current folder from the search.
void SearchDllsInSystemFolderOnly() {
    constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    using SetDefaultFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault == nullptr || !setDefault(kSearchSystem32)) SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SearchDllsInSystemFolderOnly();  // first: nothing may load a DLL before it
    BinaryStandardStreams();
    if (ui::CWinApp* app = ui::CWinApp::Current()) app->SetCommandLine(AfterProgramName(GetCommandLineA()));
    return ui::RunApplication();
}
