/*
 * Converts text to UTF-8 for the console and cuts paths down to their file names for the batch and
 * list output.
 */
#include "console_lines.h"

#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/path.h"

void PrintLine(const std::string& ansi) { platform::WriteConsoleText(platform::AnsiToUtf8(ansi) + "\n"); }

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = platform::LastSeparatorPosition(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}
