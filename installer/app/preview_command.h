#pragma once
// "/preview [/dir=FOLDER] [/out=FILE]": prints the plan of the upgrade instead of showing the dialog.
#include <string>

// True when the command line asks for the preview; `exitCode` then holds how it ended.
bool RunPreviewCommand(const std::string& commandLine, int& exitCode);
