// Program start on Linux: the arguments become the command line the programs expect on Windows.
#include <clocale>
#include <string>

#include "ui/app.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (ui::CWinApp* app = ui::CWinApp::Current()) app->SetCommandLine(std::move(commandLine));
    return ui::RunApplication();
}
