// windriver COMMAND ARGUMENTS... [; COMMAND ARGUMENTS...]: finds a window of another program by
// its exact caption and reads, types into or presses its controls. Texts in and out are UTF-8.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "commands.h"
#include "window_text.h"

#include <shellapi.h>

namespace {

void PrintUsage() {
    std::string text = "usage: windriver COMMAND ARGUMENTS [; COMMAND ARGUMENTS]...\n";
    for (const auto& command : windriver::Commands()) {
        text += std::string("  ") + command.name + " " + command.usage + "\n";
    }
    text += "ID: a control id (decimal or 0x hex). WINDRIVER_TIMEOUT: seconds to wait for a window (10).\n";
    std::fputs(text.c_str(), stderr);
}

int RunCommand(windriver::Arguments arguments) {
    if (arguments.empty()) {
        PrintUsage();
        return 2;
    }
    const std::string name = windriver::Narrow(arguments.front());
    arguments.erase(arguments.begin());
    for (const auto& command : windriver::Commands()) {
        if (name != command.name) continue;
        if (arguments.size() < command.minArguments || arguments.size() > command.maxArguments) {
            std::fprintf(stderr, "usage: windriver %s %s\n", command.name, command.usage);
            return 2;
        }
        return command.run(arguments);
    }
    PrintUsage();
    return 2;
}

}  // namespace

int main() {
    // UTF-8 bytes and bare line feeds out, whatever the console code page and text mode would do.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int count = 0;
    wchar_t** raw = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!raw) return 2;
    windriver::Arguments arguments(raw + (count > 0 ? 1 : 0), raw + count);
    LocalFree(raw);
    if (arguments.empty()) {
        PrintUsage();
        return 2;
    }
    // Several commands in one run (one Wine start): separated by ";" arguments, run in order until
    // one fails.
    int status = 0;
    auto begin = arguments.begin();
    while (status == 0 && begin != arguments.end()) {
        const auto end = std::find(begin, arguments.end(), L";");
        status = RunCommand(windriver::Arguments(begin, end));
        begin = end == arguments.end() ? end : end + 1;
    }
    return status;
}
