#pragma once
// "/undo [/dir=FOLDER]": puts the target back to the release before its last upgrade.
#include <string>

// True when the command line asks for the undo; `exitCode` then holds how it ended.
bool RunUndoCommand(const std::string& commandLine, int& exitCode);
