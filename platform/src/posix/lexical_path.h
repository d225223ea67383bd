#pragma once
// Absolute paths worked out by name, as GetFullPathName does: no link is followed.
#include <string>

namespace platform::posix {

// The current folder; "/" when it cannot be read.
std::string CurrentFolder();

// `path` ('/' its only separator) joined with the current folder when relative, with "." and ".."
// resolved by name and empty components dropped; "" for the root itself.
std::string LexicallyAbsolute(const std::string& path);

}  // namespace platform::posix
