// File identity on Windows: the volume serial number and the file index of an open handle.
#include <windows.h>

#include "platform/file_system.h"

namespace platform {

bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
    // No access asked and every sharing allowed: a file another program holds open exclusively
    // still answers. Backup semantics let a folder be opened as well.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info) != FALSE;
    CloseHandle(file);
    if (!known) return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

}  // namespace platform
