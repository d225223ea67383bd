#pragma once
// Writing through a file descriptor on Linux, shared by every backend that writes one: the loop a
// short or interrupted write needs, and the folder sync that puts a rename on the disk.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::posix {

// Writes all of `bytes`, again after a short or interrupted write; false on an error.
bool WriteAll(int fd, std::string_view bytes);

// The folder of `path` ('/' its only separator): "." for a bare name, "/" for a name at the root.
std::string ParentFolder(const std::string& path);

// Syncs the folder that holds `path`, so that a rename or a new name there is on the disk.
bool SyncFolderOf(const std::string& path);

}  // namespace platform::posix
