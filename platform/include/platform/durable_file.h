#pragma once
// Writing a small file that must survive a crash or a power loss whole.
#include <string>
#include <string_view>

namespace platform {

// Puts `bytes` in place of the file `path` so that, whenever the system stops, the file holds its
// old content or the new one in full: written to "<path>.new", flushed to the disk, renamed over
// `path`, and the rename itself flushed (Linux: fsync of the file, then of its folder; Windows: a
// write-through file and a write-through move). False when any step failed; the old file then
// stays as it was.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

}  // namespace platform
