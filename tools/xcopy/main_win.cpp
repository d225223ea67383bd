// xcopy.exe: reads its own command line, as the system's xcopy does, so quoting stays as given.
#include <windows.h>

#include "console_reporter.h"

int main() {
    ConsoleReporter reporter;
    return platform::xcopy::RunArguments(platform::xcopy::ArgumentsOf(GetCommandLineA()), reporter);
}
