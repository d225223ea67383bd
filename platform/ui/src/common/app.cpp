// The application object and the program's start.
#include "ui/app.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace ui {
namespace {

// The application registered last; a program has exactly one, tests may nest their own.
CWinApp* currentApp = nullptr;

}  // namespace

CWinApp::CWinApp() : previous_(currentApp) { currentApp = this; }

CWinApp::~CWinApp() {
    if (currentApp == this) currentApp = previous_;
}

CWinApp* CWinApp::Current() { return currentApp; }

bool CWinApp::InitInstance() {
    if (restartManagerSupport) RegisterForRestart();
    return true;
}

std::string CWinApp::ExecutableTitle() const {
    const std::string path = platform::ExecutablePath();
    const std::size_t separator = platform::LastSeparatorPosition(path);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return platform::AnsiToUtf8(name);
}

int RunApplication() {
    CWinApp* app = CWinApp::Current();
    if (app == nullptr) {
        std::fputs("no application object\n", stderr);
        return 1;
    }
    // InitInstance runs the main dialog and returns false; there is no message loop of our own.
    (void)app->InitInstance();
    std::fflush(stdout);
    return app->exitCode;
}

}  // namespace ui
