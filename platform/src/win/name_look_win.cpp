#include <windows.h>

#include "platform/name_look.h"

namespace platform {

NameLook LookAtName(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return {NameLook::Kind::Link};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {NameLook::Kind::Folder};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return {NameLook::Kind::Other};
    // No access asked and every sharing allowed: a file another program holds open exclusively
    // still answers. The name is no reparse point, so the handle is the file's own.
    NameLook look{NameLook::Kind::File, 1};
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return look;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info)) look.links = info.nNumberOfLinks;
    CloseHandle(file);
    return look;
}

}  // namespace platform
