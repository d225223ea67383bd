/*
 * Builds the xcopy command lines as text and judges the exit code; nothing is run here.
 */
#include "copy_commands.h"

#include "platform/path.h"

std::string MainCopyCommandLine(const std::string& packageFolder, const std::string& folderText) {
    const char sep = platform::PathSeparator();
    // The folder text brings its own separator: "C:\App\" gives "C:\App\*.*".
    return "xcopy \"" + packageFolder + sep + "files" + sep + "*.*\" \"" + folderText + "*.*\" /e/c/q/y/r";
}

std::string SingleFileCopyCommandLine(const std::string& source, const std::string& destinationFolder) {
    const char sep = platform::PathSeparator();
    return "xcopy \"" + source + "\" \"" + destinationFolder + sep + "*.*\" /i/e/c/q/y/r";
}

bool CopySucceeded(int exitCode) { return exitCode == 0 || exitCode == 1; }
