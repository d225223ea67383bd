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

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    BinaryStandardStreams();
    if (ui::CWinApp* app = ui::CWinApp::Current()) app->SetCommandLine(AfterProgramName(GetCommandLineA()));
    return ui::RunApplication();
}
