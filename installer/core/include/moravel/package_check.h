#pragma once
// The package check: reads a package's command file and folders, changes nothing, and finds
// what would make an upgrade run do something other than its author meant (errors) or looks
// suspicious while harmless (warnings).
#include <cstddef>
#include <string>
#include <vector>

namespace moravel {

enum class FindingSeverity { Warning, Error };

struct CheckFinding {
    int line = 0;       // line of the command file, counted from 1; 0 for a finding about a folder
    std::string place;  // without a line: the name in the package folder, platform separators
    FindingSeverity severity = FindingSeverity::Warning;
    std::string text;  // UTF-8
};

struct PackageCheckResult {
    bool commandFileFound = false;
    bool sealed = false;           // the package holds package.sha256 (each difference is a finding)
    std::size_t sealVerified = 0;  // files whose bytes are the sealed ones
    std::vector<CheckFinding> findings;  // command-file lines in line order, then the folders by name

    int Count(FindingSeverity severity) const;
};

// Checks the package in `packageFolder` (the folder of the installer: command file, "files",
// "NoUpdateFiles"). Reads only.
PackageCheckResult CheckPackage(const std::string& packageFolder);

// One line per finding, "command.mrv:<line>: warning|error: <text>" (a folder finding names its
// place instead of "command.mrv:<line>"), then a note whether the package is sealed
// ("package.sha256: note: ..."), then "<n> warnings, <m> errors". UTF-8, LF line ends.
std::string FormatCheckReport(const PackageCheckResult& result);

}  // namespace moravel
