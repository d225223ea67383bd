// The raw file under TextFile on Windows: CreateFileA with share mode 0, so every other open of
// the file, in this process or another, fails until it is closed.
#include <windows.h>

#include "raw_file.h"

namespace platform::internal {
namespace {

HANDLE Handle(RawFile file) { return reinterpret_cast<HANDLE>(file); }

// Largest piece handed to one ReadFile or WriteFile call (their counts are 32-bit).
constexpr std::size_t kMaxChunk = 1u << 30;

}  // namespace

RawFile RawOpen(const std::string& path, RawOpenMode mode) {
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
        case RawOpenMode::Read:
        case RawOpenMode::Check: access = GENERIC_READ; break;  // Windows keeps access times lazily, if at all
        case RawOpenMode::Write: disposition = OPEN_ALWAYS; break;
        case RawOpenMode::Update: break;
    }
    if (access != GENERIC_READ) {
        // Windows refuses to write a read-only file; say so here too, where the file system
        // would let an administrator through.
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);  // what CreateFile says to a read-only file
            return kInvalidRawFile;
        }
    }
    HANDLE handle = CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return kInvalidRawFile;
    // Only a file on a disk: a device name (NUL, CON, COM1, ...), a pipe or a console is refused.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        SetLastError(ERROR_INVALID_FUNCTION);
        return kInvalidRawFile;
    }
    const RawFile file = reinterpret_cast<RawFile>(handle);
    // Emptied only now that nobody else can have it open.
    if (mode == RawOpenMode::Write && !RawTruncate(file)) {
        const DWORD error = GetLastError();  // the caller says why, not the close
        CloseHandle(handle);
        SetLastError(error);
        return kInvalidRawFile;
    }
    return file;
}

std::ptrdiff_t RawRead(RawFile file, void* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const std::size_t chunk = size - total < kMaxChunk ? size - total : kMaxChunk;
        DWORD got = 0;
        if (!ReadFile(Handle(file), static_cast<char*>(buffer) + total, static_cast<DWORD>(chunk), &got, nullptr))
            return total > 0 ? static_cast<std::ptrdiff_t>(total) : -1;
        total += got;
        if (got < chunk) break;  // a file comes short only at its end: no call to hear so again
    }
    return static_cast<std::ptrdiff_t>(total);
}

bool RawWrite(RawFile file, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t chunk = size < kMaxChunk ? size : kMaxChunk;
        DWORD put = 0;
        if (!WriteFile(Handle(file), bytes, static_cast<DWORD>(chunk), &put, nullptr) || put == 0) return false;
        bytes += put;
        size -= put;
    }
    return true;
}

bool RawSeek(RawFile file, std::uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(Handle(file), position, nullptr, FILE_BEGIN) != FALSE;
}

bool RawSeekToEnd(RawFile file, std::uint64_t& offset) {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER end;
    if (SetFilePointerEx(Handle(file), zero, &end, FILE_END) == FALSE) return false;
    offset = static_cast<std::uint64_t>(end.QuadPart);
    return true;
}

bool RawTruncate(RawFile file) { return RawSeek(file, 0) && SetEndOfFile(Handle(file)) != FALSE; }

bool RawSync(RawFile file) { return FlushFileBuffers(Handle(file)) != FALSE; }

bool RawClose(RawFile file) { return file == kInvalidRawFile || CloseHandle(Handle(file)) != FALSE; }

}  // namespace platform::internal
