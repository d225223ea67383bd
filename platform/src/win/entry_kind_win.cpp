// What a name is on Windows: its attributes, a reparse point not followed.
#include <windows.h>

#include "platform/entry_kind.h"
#include "entry_kind_attributes.h"
#include "final_path.h"

namespace platform {

EntryKind win::EntryKindOfAttributes(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::Link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Device;
    return EntryKind::File;
}

EntryKind EntryKindOf(const std::string& path) { return win::EntryKindOfAttributes(GetFileAttributesA(path.c_str())); }

NameLook LookAtName(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return {EntryKind::Link};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {EntryKind::Folder};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return {EntryKind::Device};
    // No access asked and every sharing allowed: a file another program holds open exclusively
    // still answers. The name is no reparse point, so the handle is the file's own.
    NameLook look{EntryKind::File, 1};
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return look;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info)) look.links = info.nNumberOfLinks;
    CloseHandle(file);
    return look;
}

std::string LinkDestination(const std::string& path) {
    if (EntryKindOf(path) != EntryKind::Link) return std::string();
    // Opened through the link: the final path is that of what it names.
    const std::string destination = win::FinalPathName(path);
    if (destination.empty()) return std::string();
    // "\\?\C:\x" is C:\x; "\\?\UNC\server\share" is \\server\share.
    if (destination.rfind("\\\\?\\UNC\\", 0) == 0) return "\\" + destination.substr(7);
    if (destination.rfind("\\\\?\\", 0) == 0) return destination.substr(4);
    return destination;
}

}  // namespace platform
