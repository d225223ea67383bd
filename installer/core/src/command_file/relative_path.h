#pragma once
// Names that a command file gives relative to a folder (the files folder of the package, the
// target folder) must stay inside that folder: the installer runs with administrator rights.
#include <string_view>

namespace moravel {

// True when `path` names something strictly inside the folder it is joined to: not empty, not
// absolute, no drive ("X:"), no network path ("\\server", "//server"), no ".." component, and at
// least one real name (so "." or "sub\.." never stands for the folder itself). Both '\' and '/'
// count as separators; a backslash that is the second byte of a double-byte character does not.
bool IsContainedRelativePath(std::string_view path);

}  // namespace moravel
