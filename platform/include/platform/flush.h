#pragma once
// Putting on the disk what was written, so that a run that says it finished has finished there
// too: without it, a power cut after the end can leave the written files empty.
#include <string>
#include <vector>

namespace platform {

// Every write made so far on the file system that holds `path` (a file or a folder, a link
// followed) is on the disk when it returns true. Linux: syncfs of that file system. Windows: the
// volume's buffers when the volume may be opened (an elevated program), else each file below
// `path` (or `path` itself) flushed on its own. False when `path` names nothing or a flush failed.
bool FlushFileSystemOf(const std::string& path);

// Each of `files` on the disk, and on Linux the folders that hold them (so that new names and
// renames there stay too; a link is kept by its folder alone). Windows writes its folder entries
// through the file system's own journal. Cheaper than FlushFileSystemOf when the caller knows what it wrote. False when
// one of them cannot be opened or flushed; the others are flushed all the same.
bool FlushFiles(const std::vector<std::string>& files);

}  // namespace platform
