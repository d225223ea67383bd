// moravel-xcopy SOURCE DESTINATION [/switches]: the shell has taken the quotes away, so the two
// paths are quoted again for the engine, and whatever follows them is read as switches.
#include <cstdio>
#include <string>

#include "console_reporter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE DESTINATION [/e/c/q/y/r/i/s]\n", argv[0]);
        return platform::xcopy::kBadCommand;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) arguments += ' ';
        if (i <= 2) arguments += '"';
        arguments += argv[i];
        if (i <= 2) arguments += '"';
    }
    ConsoleReporter reporter;
    return platform::xcopy::RunArguments(arguments, reporter);
}
