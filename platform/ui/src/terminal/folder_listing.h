#pragma once
// What the folder and file browsers show: the entries of one folder, and the paths they lead to.
// Paths are in the locale's encoding, as the file system has them.
#include <string>
#include <vector>

namespace ui::terminal {

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// ".." (unless `folder` is the root), then the folders, then with `withFiles` the other entries;
// each group in list order. Hidden entries (a leading dot) are left out; they can be typed.
std::vector<FolderEntry> ListFolder(const std::string& folder, bool withFiles);

bool IsFolder(const std::string& path);
// `typed` made absolute against `current` and normalised (no "." or "..", no trailing '/').
std::string ResolvePath(const std::string& current, const std::string& typed);
// The folder to start in: `initial` when it is a folder, else the current working folder.
std::string StartFolder(const std::string& initial);

}  // namespace ui::terminal
