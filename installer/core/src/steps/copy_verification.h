#pragma once
// Whether the main copy really left the package's files in the target folder: the copy program
// goes on past errors (/c), and its exit code alone does not say that every file arrived.
#include <string>
#include <vector>

namespace moravel {

struct CopyDifference {
    std::string path;    // relative to the target folder, with the platform's separator
    std::string reason;  // UTF-8: "missing", "size", "content", "not a file", "not a folder"
    std::string detail;  // "size": "4 bytes, expected 3"; empty for the others
};

// The difference as the journal words it: "size after the copy (4 bytes, expected 3)".
std::string DifferenceText(const CopyDifference& difference);

// The same for one copied file: empty when `copy` holds the bytes of `source`, else
// "missing after the copy" and the like.
std::string DescribeCopy(const std::string& source, const std::string& copy);

// Compares every file and folder below `filesFolder` with the same name below `targetFolder`
// (both with or without a trailing separator). A file is the same when size and last-write time
// agree, or when only the time differs and the bytes agree. A link in the package is not
// followed: the copy copies links as links, and what they point at is none of the copy's work.
std::vector<CopyDifference> VerifyCopy(const std::string& filesFolder, const std::string& targetFolder);

}  // namespace moravel
