#pragma once
// Making a folder with its missing parents, and removing a folder with everything in it.
#include <string>

namespace platform {

// Who may use the folders CreateFolderPath makes. POSIX: kShared is mode 0777 less the umask,
// kPrivate is 0700 (the owner only: a program's state folder, which other users must not plant
// files in). Windows: both inherit the parent folder's access.
enum class FolderAccess { kShared, kPrivate };

// Creates `folder` and every missing level above it (a trailing separator is allowed; levels that
// exist are used as they are, links to folders followed, since the caller named them; a drive
// "C:" is never created). True when `folder` is a folder afterwards; false for an empty name.
bool CreateFolderPath(const std::string& folder, FolderAccess access = FolderAccess::kShared);

// Removes `path` with everything below it: a file, a link (the link only: a link met anywhere in
// the tree is removed, never followed), or a folder; read-only files and folders too. What cannot
// be removed stays; nothing is reported, since a caller that must know looks at `path` afterwards.
void RemoveTree(const std::string& path);

}  // namespace platform
