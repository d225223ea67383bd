/*
 * Writes bytes unchanged to stdout and flushes; false if either step fails.
 */
#include "platform/console.h"

#include <cstdio>

namespace platform {

bool WriteConsoleText(std::string_view utf8) {
    if (std::fwrite(utf8.data(), 1, utf8.size(), stdout) != utf8.size()) return false;
    return std::fflush(stdout) == 0;
}

}  // namespace platform
