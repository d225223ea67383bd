#pragma once
// Sealed packages: "package.sha256" beside the command file holds the SHA-256 of every file of
// the command file, "files" and "NoUpdateFiles" in the format of sha256sum (so that
// `sha256sum -c package.sha256` checks it too). A package damaged on its way to the machine (a
// network copy cut short, a bad USB stick) is then found before a run changes anything, instead
// of being installed and verified against itself.
//
// The plain files directly in the folders of the empty-folder block are left out: opening the
// package deletes them before any verification.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "moravel/command_file.h"

namespace moravel {

inline constexpr char kSealFileName[] = "package.sha256";

enum class SealProblemKind {
    Differs,     // its bytes are not the sealed ones
    Missing,     // sealed, and not in the package
    NotListed,   // in the package, and not sealed
    Unreadable,  // sealed, and no plain file that can be read (a link, a folder, a read error)
    BadLine,     // a line of package.sha256 that is none of its format, or names a file twice
};

struct SealProblem {
    SealProblemKind kind = SealProblemKind::Differs;
    std::string name;  // relative to the package folder, '/' between levels; BadLine: package.sha256
    int line = 0;      // BadLine: the line of package.sha256, counted from 1
};

struct SealVerification {
    bool sealed = false;                // the package holds package.sha256
    std::size_t verified = 0;           // files whose bytes are the sealed ones
    std::vector<SealProblem> problems;  // the lines of package.sha256 first, then by name
};

// Verifies the package in `packageFolder`, whose command file is `file`, against its seal.
// Reads only. Not sealed: `sealed` false and no problems.
SealVerification VerifyPackageSeal(const std::string& packageFolder, const CommandFile& file);

// Where a problem is, for a person: "files\bin\tool.dll" (the platform's separators, in the
// code page, control characters as \xNN), or "package.sha256:3" for a line; and what is wrong
// with it (UTF-8: "its bytes differ from package.sha256").
std::string SealProblemPlace(const SealProblem& problem);
std::string SealProblemText(const SealProblem& problem);

// The refusal of a damaged package before a run changes anything (Start, a silent run, the
// preview): "エラー： パッケージが壊れています" and, on a second line, "PLACE: TEXT" of the first
// problem (UTF-8). Nothing for a package that is whole or not sealed.
std::optional<std::string> DamagedPackageRefusal(const std::string& packageFolder, const CommandFile& file);

// Writes package.sha256 for the package in `packageFolder`: one line per file, sorted by name.
// Refused (exit 3, nothing written) without a command file, or when the package holds something
// a seal cannot vouch for: a link, a special file, a name the file layer cannot reach. Exit 4 when
// a file cannot be read or the seal cannot be written; 0 when written. `report`: the lines to
// print (UTF-8).
struct SealOutcome {
    int exitCode = 0;
    std::string report;
};
SealOutcome SealPackage(const std::string& packageFolder);

}  // namespace moravel
