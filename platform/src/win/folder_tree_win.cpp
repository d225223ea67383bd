// Removing a tree on Windows: a reparse point (a symbolic link, a junction) is removed as the
// entry it is, never entered; a read-only file or folder loses its mark first, since Windows
// refuses to delete it otherwise.
#include "platform/folder_tree.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {

void RemoveTree(const std::string& given) {
    std::string path = given;
    while (path.size() > 3 && EndsWithSeparator(path)) path.pop_back();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        for (const FindEntry& entry : FolderEntries(path)) RemoveTree(WithTrailingSeparator(path) + entry.name);
    }
    if (folder) RemoveDirectoryA(path.c_str());
    else DeleteFileA(path.c_str());
}

}  // namespace platform
