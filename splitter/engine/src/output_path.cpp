#include "tesslin/output_path.h"

#include <cstdio>
#include <string_view>

#include "platform/mbstring.h"
#include "platform/path.h"

namespace tesslin {

std::string OutputPath(const std::string& inputPath, const std::string& namePart) {
    // Only the file name is looked at: a dot in a folder name would send the output elsewhere.
    const std::size_t separator = platform::LastSeparatorPosition(inputPath);
    const std::size_t nameStart = separator == platform::npos ? 0 : separator + 1;
    const std::string_view name = std::string_view(inputPath).substr(nameStart);
    std::size_t dot = platform::FindChar(name, '.');
    if (dot == 0) dot = platform::FindChar(name, '.', 1);  // a leading dot belongs to the name

    if (dot == platform::npos) return inputPath + namePart;
    std::string path = inputPath;
    path.insert(nameStart + dot, namePart);
    return path;
}

std::string ProgramNamePart(int programNumber) {
    char text[24];
    std::snprintf(text, sizeof text, "_O%04d", programNumber);
    return text;
}

}  // namespace tesslin
