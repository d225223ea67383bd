#pragma once
// The file primitive each backend provides under TextFile (src/common/text_file.cpp): an
// unbuffered open file that denies sharing. TextFile does the buffering and the text mode.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::internal {

// A file descriptor (POSIX) or a HANDLE (Windows); kInvalidRawFile when not open.
using RawFile = std::intptr_t;
inline constexpr RawFile kInvalidRawFile = -1;

enum class RawOpenMode {
    Read,    // existing file, reading only; nothing is created
    Check,   // as Read, to check what this program wrote: the file's access time stays as it was
             // where the system allows (a check is no use of the file, and costs no inode write)
    Write,   // created, or emptied when it exists; reading and writing
    Update,  // existing file, reading and writing; nothing is created
};

// Opens `path` (either separator accepted where the platform allows it) without sharing: fails
// while any other open of ours holds the file, and makes every other open fail until RawClose.
// Write and Update refuse a read-only file; Write empties an existing file only after it holds it
// exclusively. Only a regular file opens: a folder, a pipe, a socket or a device is refused
// without blocking, and Write never creates a file where the name exists as one of them.
RawFile RawOpen(const std::string& path, RawOpenMode mode);
// Bytes read into `buffer` (fewer than `size` only at the end of the file); 0 at the end of the
// file; -1 on an error.
std::ptrdiff_t RawRead(RawFile file, void* buffer, std::size_t size);
// Writes all `size` bytes at the current position; false when any of them could not be written.
bool RawWrite(RawFile file, const void* data, std::size_t size);
// Moves the position to `offset` bytes from the start.
bool RawSeek(RawFile file, std::uint64_t offset);
// Moves the position to the end of the file; `offset` receives it.
bool RawSeekToEnd(RawFile file, std::uint64_t& offset);
// Length zero, position at the start.
bool RawTruncate(RawFile file);
// Everything written so far is on the disk (fsync / FlushFileBuffers).
bool RawSync(RawFile file);
// False when the system reports that the close failed (written data may be lost).
bool RawClose(RawFile file);

}  // namespace platform::internal
