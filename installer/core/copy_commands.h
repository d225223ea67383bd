#pragma once
// The command lines handed to the system's xcopy, and how its exit code is read.
#include <string>

// Copies the package's whole "files" folder over the target: `folderText` is the target folder
// with its trailing separator. xcopy "<pkg>\files\*.*" "<folderText>*.*" /e/c/q/y/r
std::string MainCopyCommandLine(const std::string& packageFolder, const std::string& folderText);

// Copies one file into `destinationFolder` (no trailing separator), creating it when missing.
// xcopy "<source>" "<destinationFolder>\*.*" /i/e/c/q/y/r
std::string SingleFileCopyCommandLine(const std::string& source, const std::string& destinationFolder);

// xcopy exits with 0 when it copied, 1 when there was nothing to copy, 2 and more on failure.
bool CopySucceeded(int exitCode);
