#pragma once
// What the copy engine (and CreateFolderPath) needs of the file system, defined by each backend. Paths are the
// operating system's own: on Linux only '/' separates levels and every other byte (a backslash
// too) belongs to a name, so that a name found in the source is written under that same name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_tree.h"

namespace platform::xcopy::files {

// What a path names, the entry itself: a link is reported as a link, never followed.
enum class Kind { kMissing, kFile, kFolder, kLink };

struct Entry {
    std::string name;
    Kind kind = Kind::kFile;
};

// Position of the last separator, as a whole character; npos when there is none.
std::size_t LastSeparator(std::string_view path);
// `folder` and `name` with one separator between them.
std::string Join(const std::string& folder, const std::string& name);
// `path` absolute, "." and ".." resolved by name.
std::string Absolute(const std::string& path);

Kind KindOf(const std::string& path);
// A folder, or a link to one (the roots of a copy may be links; entries inside are not followed).
bool IsFolder(const std::string& path);
// The entries of `folder` without "." and "..". False when it cannot be read.
bool List(const std::string& folder, std::vector<Entry>& entries);

// One level; false when something else is there. `access`: see CreateFolderPath.
bool MakeFolder(const std::string& path, FolderAccess access = FolderAccess::kShared);
// A file or a link (the link itself, never what it points at); never a folder.
bool RemoveFileOrLink(const std::string& path);
bool IsReadOnly(const std::string& path);
// Both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// The bytes and the modification time of `from` over the file `to`, also a read-only one; the
// copy is writable afterwards, whatever the source was (xcopy keeps the mark only with /k).
bool CopyFile(const std::string& from, const std::string& to);
// A new link at `to` with the text of the link `from` (false where there are no links).
bool CopyLink(const std::string& from, const std::string& to);

}  // namespace platform::xcopy::files
