// What a name is on Windows: its attributes, a reparse point not followed.
#include <windows.h>

#include "platform/entry_kind.h"

namespace platform {

EntryKind EntryKindOf(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::Link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Device;
    return EntryKind::File;
}

std::string LinkDestination(const std::string& path) {
    if (EntryKindOf(path) != EntryKind::Link) return std::string();
    // Opened through the link: the final path is that of what it names.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::string();
    char buffer[1024];
    const DWORD length = GetFinalPathNameByHandleA(handle, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= sizeof buffer) return std::string();
    std::string destination(buffer, length);
    // "\\?\C:\x" is C:\x; "\\?\UNC\server\share" is \\server\share.
    if (destination.rfind("\\\\?\\UNC\\", 0) == 0) return "\\" + destination.substr(7);
    if (destination.rfind("\\\\?\\", 0) == 0) return destination.substr(4);
    return destination;
}

}  // namespace platform
