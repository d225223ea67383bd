/*
 * Picks the mode from the raw command line: an existing input path wins, otherwise the words are
 * parsed against the mode table.
 */
#include "tesslin_command_line.h"

#include "input_path.h"
#include "platform/command_line.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"

const std::vector<platform::ModeSpec>& TesslinModes() {
    // Static, since callers get a reference that must outlive the call.
    static const std::vector<platform::ModeSpec> modes = {
        {"", {}, "[FILE]", false},
        {"merge", {}, "NAME_etc.EXT", true},
        {"batch", {}, "FILE...", true},
        {"list", {}, "FILE", true},
    };
    return modes;
}

platform::CommandLineChoice ReadTesslinCommandLine(const std::string& commandLine) {
    // A path with blanks needs no quotes, so its pieces alone may look like anything.
    const std::string inputPath = InputPathFromCommandLine(commandLine);
    if (!inputPath.empty() && platform::PathExists(inputPath)) return {};
    const std::size_t marker = platform::FindString(commandLine, kRunMarker);
    // With a marker, "/list A.NC" plus the marker and more words is parsed as "/list A.NC" alone.
    const std::string beforeMarker = marker == platform::npos ? commandLine : commandLine.substr(0, marker);
    return platform::ParseCommandLine(platform::SplitCommandLine(beforeMarker), TesslinModes());
}
