// Flushing on Windows. FlushFileBuffers on a volume writes back every file of it, but opening a
// volume asks for an elevated program; otherwise each file is opened for writing and flushed on
// its own (a read-only one loses its mark for that moment, since such a file cannot be opened for
// writing). Links are not followed: what they lead to was not written here.
#include "platform/flush.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {
namespace {

bool FlushVolumeOf(const std::string& path) {
    char root[MAX_PATH];
    if (!GetVolumePathNameA(path.c_str(), root, MAX_PATH)) return false;
    // Only a drive letter has a device name of this form ("C:\" -> "\\.\C:").
    if (!(root[0] != '\0' && root[1] == ':')) return false;
    const std::string device = std::string("\\\\.\\") + root[0] + ":";
    HANDLE volume = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (volume == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(volume) != FALSE;
    CloseHandle(volume);
    return flushed;
}

bool FlushOneFile(const std::string& path, DWORD attributes) {
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) return false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool flushed = false;
    if (file != INVALID_HANDLE_VALUE) {
        flushed = FlushFileBuffers(file) != FALSE;
        CloseHandle(file);
    }
    if (readOnly) SetFileAttributesA(path.c_str(), attributes);
    return flushed;
}

// Every file at or below `path`.
bool FlushBelow(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FlushOneFile(path, attributes);
    bool flushed = true;
    for (const FindEntry& entry : FolderEntries(path)) {
        if (!FlushBelow(WithTrailingSeparator(path) + entry.name)) flushed = false;
    }
    return flushed;
}

}  // namespace

bool FlushFileSystemOf(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    return FlushVolumeOf(path) || FlushBelow(path);
}

bool FlushFiles(const std::vector<std::string>& files) {
    bool flushed = true;
    for (const std::string& file : files) {
        const DWORD attributes = GetFileAttributesA(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            flushed = false;
        } else if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
                   !FlushOneFile(file, attributes)) {
            flushed = false;
        }
    }
    return flushed;
}

}  // namespace platform
