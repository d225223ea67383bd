#pragma once
// The copies handed to the system's xcopy, and how its exit code is read.
#include <string>

#include "platform/process.h"

namespace moravel {

// Copies the package's whole "files" folder over the target folder (with or without a trailing
// separator): xcopy "<pkg>\files\*.*" "<targetFolder>\*.*" /e/c/q/y/r
platform::SystemCopy MainCopy(const std::string& packageFolder, const std::string& targetFolder);

// Copies one file into `destinationFolder` (no trailing separator), creating it when missing.
// xcopy "<source>" "<destinationFolder>\*.*" /i/e/c/q/y/r
platform::SystemCopy SingleFileCopy(const std::string& source, const std::string& destinationFolder);

// xcopy exits with 0 when it copied, 1 when there was nothing to copy, 2 and more on failure.
bool CopySucceeded(int exitCode);

}  // namespace moravel
