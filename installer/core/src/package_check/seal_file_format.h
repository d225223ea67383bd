#pragma once
// The lines of package.sha256, in the format of sha256sum: "DIGEST  NAME", a name with '/' between
// levels, and sha256sum's escapes for a name that holds a backslash, a line feed or a carriage
// return (the line then begins with a backslash). The file is input: every line is checked, and a
// name that could reach outside the package's three parts is no name of it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "moravel/package_seal.h"

namespace moravel::seal_format {

// A name a seal may hold: the command file, or a real name below "files" or "NoUpdateFiles".
bool IsSealableName(std::string_view name);

// The line of one file, its line end included.
std::string SealLine(std::string_view digest, std::string_view name);

// The digests package.sha256 lists (lower case), by name, and its lines that are no such line or
// name a file a second time (BadLine problems, in line order).
struct SealLines {
    std::map<std::string, std::string> digests;
    std::vector<SealProblem> problems;
};
SealLines ReadSealLines(std::string_view bytes);

}  // namespace moravel::seal_format
