// moravel-xcopy SOURCE DESTINATION [/switches]: the paths arrive as separate arguments and go to
// the engine as they are; whatever follows them is read as switches.
#include <cstdio>
#include <string>

#include "console_reporter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE DESTINATION [/e/c/q/y/r/i/s]\n", argv[0]);
        return platform::xcopy::kBadCommand;
    }
    ConsoleReporter reporter;
    platform::xcopy::Request request;
    std::string error;
    for (int i = 3; i < argc; ++i) {
        if (!platform::xcopy::ParseSwitches(argv[i], request, error)) {
            reporter.Error(error);
            reporter.Done(0);
            return platform::xcopy::kBadCommand;
        }
    }
    request.source = argv[1];
    request.destination = argv[2];
    return platform::xcopy::Run(request, reporter);
}
