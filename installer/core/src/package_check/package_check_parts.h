#pragma once
// The pieces of the package check, shared by its source files only.
#include <string>
#include <string_view>
#include <vector>

#include "moravel/package_check.h"
#include "package_tree.h"

namespace moravel::check_detail {

// A name the command file gives, with the line it stands on.
struct NamedLine {
    int line = 0;
    std::string name;  // as read
};

// What the line checks hand on to the folder checks: the names the run would use.
struct CommandFileNames {
    const NamedLine* checkFile = nullptr;  // the value that wins, when there is one
    std::vector<NamedLine> checkFiles;
    std::vector<NamedLine> emptiedFolders;  // relative to "files"
    std::vector<NamedLine> deletedFiles;    // relative to the target folder
};

// Checks the lines of the command file (line n is lines[n - 1], as the readers read them) and
// collects the names of `names`.
void CheckCommandLines(const std::vector<std::string>& lines, std::vector<CheckFinding>& findings,
                       CommandFileNames& names);

// Text behind a Ctrl-Z byte of the command file at `path`: the byte ends the file for every reader.
void CheckEndOfFileMark(const std::string& path, std::vector<CheckFinding>& findings);

// Checks the package's folders, and the command file's names against them.
void CheckPackageFolders(const std::string& packageFolder, const CommandFileNames& names,
                         std::vector<CheckFinding>& findings);

// Warns when the longest name of `entries` (below the package's folder `top`) leaves an install
// folder less room than a path on Windows needs.
void CheckInstallFolderRoom(const std::string& top, const std::vector<PackageEntry>& entries,
                            std::vector<CheckFinding>& findings);

// `relative` below `top` as a finding's place: without quotes; a name the code page cannot hold
// keeps its escapes.
std::string Place(const std::string& top, const std::string& relative);

// Whether the system's code page holds `name` (a name of the file system or of the command file,
// in that code page): it converts to UTF-8 and back unchanged. On a UTF-8 system it is valid UTF-8.
bool CodePageHolds(std::string_view name);

// `ansi` (code page text) for a report line: UTF-8, with bytes that are no character, and
// control characters, written as \xNN, inside single quotes.
std::string Quoted(std::string_view ansi);

void AddFinding(std::vector<CheckFinding>& findings, int line, FindingSeverity severity, std::string text);

}  // namespace moravel::check_detail
