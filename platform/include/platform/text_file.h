#pragma once
// Line-oriented text file in text mode, opened without sharing.
//
// Text mode: CR LF in the file reads as LF; every LF written becomes CR LF; a CR not followed
// by LF passes unchanged both ways; on reading, Ctrl-Z (0x1A) ends the file. No other byte changes.
// While one TextFile holds a file open, every other open of it (by any process of ours) fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TextFile {
public:
    // Written text reaches the file in pieces of this many bytes; what is left over goes at
    // FlushText or Close.
    static constexpr std::size_t kBufferSize = 64 * 1024;

    TextFile();
    ~TextFile();  // closes
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Only regular files open: a folder, a pipe, a socket or a device is refused without waiting,
    // and a name that exists as one of them is never replaced by a new file.
    bool OpenForRead(const std::string& path);    // existing file; nothing is created
    // As OpenForRead, to read back what this program wrote: the read leaves the file's access
    // time as it was where the system allows.
    bool OpenForCheck(const std::string& path);
    bool OpenForWrite(const std::string& path);   // created, or emptied when it exists
    bool OpenForUpdate(const std::string& path);  // existing file, read and write; nothing is created
    // Existing file, written at its end whatever it holds (a Ctrl-Z too); nothing is created.
    bool OpenForAppend(const std::string& path);
    bool IsOpen() const;
    // Length of the open file in bytes as stored (before any text-mode change); the position
    // stays where it was. False when the file is not open or its length cannot be had.
    bool StoredSize(std::uint64_t& size);

    // Next line without its line end; an empty line gives an empty string; a last line without
    // line end is delivered. False at end of file, with `line` empty.
    bool ReadLine(std::string& line);

    // Next piece of a line: the bytes up to and with the LF, or the first size-1 bytes of a longer
    // line (the rest comes next), zero-terminated. `length` receives the number of bytes, so bytes
    // such as NUL pass untouched. False at end of file.
    bool ReadRawLine(char* buffer, std::size_t size, std::size_t& length);

    // Bulk text-mode read for callers that scan whole buffers: up to `size` bytes; 0 at end of file.
    std::size_t ReadText(char* buffer, std::size_t size);
    // The same text with every line end as CR LF, the form WriteText gives it on disk: a CR LF
    // comes as it is, a LF without CR before it as CR LF; Ctrl-Z ends the text. What a caller
    // passes on to WriteBytes therefore lands as WriteText would have written the text-mode
    // text, without converting the common CR LF lines twice. `size` at least 2 (a LF may grow
    // into two bytes); 0 at end of file.
    std::size_t ReadTextCrLf(char* buffer, std::size_t size);
    // The bytes as they lie in the file, nothing converted, a Ctrl-Z included: up to `size`
    // bytes; 0 at end of file.
    std::size_t ReadBytes(char* buffer, std::size_t size);

    // Writes the bytes, each LF as CR LF. False when the write failed (disk full, ...).
    bool WriteText(std::string_view text);
    // Writes the bytes unchanged (a large piece goes to the file without being buffered).
    bool WriteBytes(std::string_view bytes);
    bool EmptyAndRewind();  // length zero, position at the start
    bool FlushText();       // everything written so far is in the file, durably
    // Writes what is still buffered and closes. False when any text written since the open (or
    // since EmptyAndRewind) failed to reach the file, now or earlier, or the close failed.
    bool Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
