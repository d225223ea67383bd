// The durable write on Windows: the new file is written through the cache and flushed, and the
// move that puts it in place returns only once it is on the disk.
#include "platform/durable_file.h"

#include <windows.h>

namespace platform {

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".new";
    const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    while (written && !bytes.empty()) {
        DWORD put = 0;
        const DWORD size = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        written = WriteFile(file, bytes.data(), size, &put, nullptr) != FALSE && put > 0;
        if (written) bytes.remove_prefix(put);
    }
    written = written && FlushFileBuffers(file) != FALSE;
    written = CloseHandle(file) != FALSE && written;
    if (!written ||
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
