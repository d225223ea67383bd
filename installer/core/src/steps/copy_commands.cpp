#include "copy_commands.h"

#include "platform/path.h"

namespace moravel {

platform::SystemCopy MainCopy(const std::string& packageFolder, const std::string& targetFolder) {
    const char sep = platform::PathSeparator();
    return {packageFolder + sep + "files" + sep + "*.*", targetFolder, "/e/c/q/y/r"};
}

platform::SystemCopy SingleFileCopy(const std::string& source, const std::string& destinationFolder) {
    return {source, destinationFolder, "/i/e/c/q/y/r"};
}

bool CopySucceeded(int exitCode) { return exitCode == 0 || exitCode == 1; }

}  // namespace moravel
