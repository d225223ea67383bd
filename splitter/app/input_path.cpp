#include "input_path.h"

#include "platform/mbstring.h"

std::string InputPathFromCommandLine(const std::string& commandLine) {
    const std::size_t marker = platform::FindString(commandLine, kRunMarker);
    if (marker == platform::npos) return commandLine;
    std::string path = commandLine.substr(0, marker);
    // The separating character may be a double-byte one: it goes whole.
    const std::size_t last = platform::LastCharPosition(path);
    if (last != platform::npos) path.erase(last);
    return path;
}
