// File identity on Windows: the volume serial number and the file index of an open handle.
#include <windows.h>

#include "platform/file_system.h"

namespace platform {

namespace {

bool GetHandleInformation(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access asked and every sharing allowed: a file another program holds open exclusively
    // still answers. Backup semantics let a folder be opened as well.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != FALSE;
    CloseHandle(file);
    return known;
}

}  // namespace

bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetHandleInformation(path, info)) return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

bool GetHardLinkCount(const std::string& path, std::uint64_t& count) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetHandleInformation(path, info)) return false;
    count = info.nNumberOfLinks;
    return true;
}

}  // namespace platform
