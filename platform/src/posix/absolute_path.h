#pragma once
// Absolute paths on Linux: worked out by name, as GetFullPathName does, or with every link followed.
#include <string>

namespace platform::posix {

// The current folder; "/" when it cannot be read.
std::string CurrentFolder();

// `path` ('/' its only separator) joined with the current folder when relative, with "." and ".."
// resolved by name and empty components dropped; "" for the root itself.
std::string LexicallyAbsolute(const std::string& path);

// The canonical form of an existing path ('/' its only separator), every link followed; empty when
// it cannot be resolved (missing, a dangling link, a loop).
std::string CanonicalPath(const std::string& path);

}  // namespace platform::posix
