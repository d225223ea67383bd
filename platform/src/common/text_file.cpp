// TextFile: buffering and text mode over the backend's raw file.
//
// The read buffer holds raw file bytes; text mode is applied as bytes are taken out of it, so
// a CR at the end of the buffer waits for the next byte before it is decided. In update mode
// reads and writes may alternate: the file position follows the text the caller has consumed.
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "crlf_scan.h"
#include "raw_file.h"

namespace platform {

using internal::FirstToConvert;
using internal::kCtrlZ;
using internal::RawFile;
using internal::RawOpenMode;

namespace {

// Bytes of `data` before the first `c`, at most `size`.
std::size_t RunLength(const char* data, std::size_t size, char c) {
    const void* found = std::memchr(data, c, size);
    return found == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(found) - data);
}

}  // namespace

struct TextFile::Impl {
    RawFile file = internal::kInvalidRawFile;
    bool writable = false;

    // Raw bytes read ahead: [readPos, readEnd) not yet taken.
    std::vector<char> readBuffer;
    std::size_t readPos = 0;
    std::size_t readEnd = 0;
    bool endOfFile = false;  // raw end reached or Ctrl-Z seen
    bool ctrlZ = false;
    char lastTaken = '\0';  // the raw byte in front of readBuffer[readPos] (CR LF reading)

    std::unique_ptr<char[]> writeBuffer;
    std::size_t writeUsed = 0;
    bool writeFailed = false;

    // Position in the file of readBuffer[readEnd] (reading) or of the next buffered write.
    std::uint64_t filePosition = 0;

    bool Open(const std::string& path, RawOpenMode mode) {
        Close();
        file = internal::RawOpen(path, mode);
        if (file == internal::kInvalidRawFile) return false;
        writable = mode != RawOpenMode::Read && mode != RawOpenMode::Check;
        return true;
    }

    bool Close() {
        if (file == internal::kInvalidRawFile) return true;
        // An earlier failed flush counts too: the file lacks text the caller wrote.
        const bool flushed = FlushWrites();
        const bool closed = internal::RawClose(file);
        *this = Impl{};
        return flushed && closed;
    }

    // Reading --------------------------------------------------------------------------------

    // Moves the untaken bytes to the front and reads more; false when nothing more came.
    bool Refill() {
        if (endOfFile || writeFailed) return false;
        if (writeUsed > 0 && !FlushWrites()) return false;
        // Allocated on the first read: most files are only written.
        if (readBuffer.size() < kBufferSize) readBuffer.resize(kBufferSize);
        const std::size_t kept = readEnd - readPos;
        if (kept > 0 && readPos > 0) std::memmove(readBuffer.data(), readBuffer.data() + readPos, kept);
        readPos = 0;
        readEnd = kept;
        const std::ptrdiff_t got = internal::RawRead(file, readBuffer.data() + kept, readBuffer.size() - kept);
        if (got <= 0) {
            endOfFile = true;
            return false;
        }
        readEnd += static_cast<std::size_t>(got);
        filePosition += static_cast<std::uint64_t>(got);
        return true;
    }

    // Takes up to `size` bytes of text into `out`; with `stopAfterLineFeed` it stops behind the
    // first LF. Returns the number of bytes taken; 0 only at the end of the text.
    std::size_t Take(char* out, std::size_t size, bool stopAfterLineFeed) {
        std::size_t count = 0;
        while (count < size && !ctrlZ) {
            if (readPos == readEnd && !Refill()) break;
            const char c = readBuffer[readPos];
            if (c == kCtrlZ) {
                ctrlZ = true;
                endOfFile = true;
                break;
            }
            if (c == '\r') {
                if (readPos + 1 == readEnd) Refill();  // decide with the byte that follows
                if (readPos + 1 < readEnd && readBuffer[readPos + 1] == '\n') {
                    out[count++] = '\n';
                    readPos += 2;
                    if (stopAfterLineFeed) break;
                } else {
                    out[count++] = '\r';
                    ++readPos;
                }
                continue;
            }
            if (c == '\n' && stopAfterLineFeed) {
                out[count++] = '\n';
                ++readPos;
                break;
            }
            // A run of plain bytes, up to the next byte that text mode looks at.
            const char* run = readBuffer.data() + readPos;
            std::size_t length = std::min(readEnd - readPos, size - count);
            if (stopAfterLineFeed) length = RunLength(run, length, '\n');
            length = RunLength(run, length, '\r');
            length = RunLength(run, length, kCtrlZ);
            std::memcpy(out + count, run, length);
            count += length;
            readPos += length;
        }
        return count;
    }

    // Reading with CR LF line ends: straight into `out` while the read-ahead is empty; what
    // follows a byte that needs converting waits in the read-ahead.
    std::size_t TakeCrLf(char* out, std::size_t size) {
        if (size < 2 || ctrlZ) return 0;
        std::size_t count = 0;
        if (readPos == readEnd && !endOfFile && !writeFailed && writeUsed == 0) {
            const std::size_t length = ReadPastReadAhead(out, size);
            if (length == 0) return 0;
            count = FirstToConvert(out, length, lastTaken);
            if (count > 0) lastTaken = out[count - 1];
            if (count == length) return count;
            if (readBuffer.size() < length - count) readBuffer.resize(length - count);
            std::memcpy(readBuffer.data(), out + count, length - count);
            readEnd = length - count;
        }
        while (count < size) {
            if (readPos == readEnd && !Refill()) break;
            const char* run = readBuffer.data() + readPos;
            const std::size_t length = std::min(readEnd - readPos, size - count);
            const std::size_t plain = FirstToConvert(run, length, lastTaken);
            std::memcpy(out + count, run, plain);
            count += plain;
            readPos += plain;
            if (plain > 0) lastTaken = run[plain - 1];
            if (plain == length) continue;
            if (run[plain] == kCtrlZ) {
                ctrlZ = true;
                endOfFile = true;
                break;
            }
            if (size - count < 2) break;  // the LF goes first in the next call
            out[count++] = '\r';
            out[count++] = '\n';
            ++readPos;
            lastTaken = '\n';
        }
        return count;
    }

    // Reading the bytes as stored: what is read ahead first, then straight into `out`.
    std::size_t TakeBytes(char* out, std::size_t size) {
        if (readPos < readEnd) {
            const std::size_t length = std::min(readEnd - readPos, size);
            std::memcpy(out, readBuffer.data() + readPos, length);
            readPos += length;
            return length;
        }
        if (endOfFile || writeFailed || size == 0) return 0;
        if (writeUsed > 0 && !FlushWrites()) return 0;
        return ReadPastReadAhead(out, size);
    }

    // Reads straight into `out`, the read-ahead being empty: the number of bytes, 0 at the end.
    std::size_t ReadPastReadAhead(char* out, std::size_t size) {
        readPos = readEnd = 0;
        const std::ptrdiff_t got = internal::RawRead(file, out, size);
        if (got <= 0) {
            endOfFile = true;
            return 0;
        }
        const std::size_t length = static_cast<std::size_t>(got);
        filePosition += length;
        // A short read is the end of the file: no further read to be told so.
        if (length < size) endOfFile = true;
        return length;
    }

    // Writing --------------------------------------------------------------------------------

    // Before writing: give the read-ahead back, so the write lands where the caller stopped.
    bool LeaveReading() {
        if (readPos == readEnd) {
            readPos = readEnd = 0;
            return true;
        }
        const std::uint64_t position = filePosition - (readEnd - readPos);
        readPos = readEnd = 0;
        if (!internal::RawSeek(file, position)) return false;
        filePosition = position;
        return true;
    }

    bool FlushWrites() {
        if (writeUsed == 0) return !writeFailed;
        if (!writeFailed && !internal::RawWrite(file, writeBuffer.get(), writeUsed)) writeFailed = true;
        filePosition += writeUsed;
        writeUsed = 0;
        return !writeFailed;
    }

    bool Write(std::string_view text) {
        if (!writable || writeFailed) return false;
        if (writeUsed == 0 && !LeaveReading()) return false;
        // A write ends whatever a Ctrl-Z or the end of the file said about reading.
        endOfFile = ctrlZ = false;
        if (!writeBuffer) writeBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
        const char* data = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const std::size_t line = RunLength(data, left, '\n');
            if (!Append(data, line)) return false;
            if (line == left) break;
            if (!Append("\r\n", 2)) return false;
            data += line + 1;
            left -= line + 1;
        }
        return true;
    }

    bool WriteUnchanged(std::string_view bytes) {
        if (!writable || writeFailed) return false;
        if (writeUsed == 0 && !LeaveReading()) return false;
        endOfFile = ctrlZ = false;
        // A piece that fits joins the buffer, so that a small file takes one write; a larger
        // one is not copied: what is buffered goes first, then the piece itself.
        if (bytes.size() <= kBufferSize - writeUsed) {
            if (!writeBuffer) writeBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
            return Append(bytes.data(), bytes.size());
        }
        if (!FlushWrites()) return false;
        if (!internal::RawWrite(file, bytes.data(), bytes.size())) writeFailed = true;
        filePosition += bytes.size();
        return !writeFailed;
    }

    bool Append(const char* data, std::size_t size) {
        while (size > 0) {
            if (writeUsed == kBufferSize && !FlushWrites()) return false;
            const std::size_t part = std::min(size, kBufferSize - writeUsed);
            std::memcpy(writeBuffer.get() + writeUsed, data, part);
            writeUsed += part;
            data += part;
            size -= part;
        }
        return true;
    }
};

TextFile::TextFile() : impl_(std::make_unique<Impl>()) {}
TextFile::~TextFile() { Close(); }

bool TextFile::OpenForRead(const std::string& path) { return impl_->Open(path, RawOpenMode::Read); }
bool TextFile::OpenForCheck(const std::string& path) { return impl_->Open(path, RawOpenMode::Check); }
bool TextFile::OpenForWrite(const std::string& path) { return impl_->Open(path, RawOpenMode::Write); }
bool TextFile::OpenForUpdate(const std::string& path) { return impl_->Open(path, RawOpenMode::Update); }
bool TextFile::OpenForAppend(const std::string& path) {
    if (!impl_->Open(path, RawOpenMode::Update)) return false;
    // Nothing is read: the end of the file is found without looking at its bytes.
    if (!internal::RawSeekToEnd(impl_->file, impl_->filePosition)) {
        impl_->Close();
        return false;
    }
    impl_->endOfFile = true;
    return true;
}
bool TextFile::IsOpen() const { return impl_->file != internal::kInvalidRawFile; }

bool TextFile::StoredSize(std::uint64_t& size) {
    // The raw position is filePosition both while reading (the end of the read-ahead) and while
    // writing (where the buffered text will go).
    return IsOpen() && internal::RawSeekToEnd(impl_->file, size) && internal::RawSeek(impl_->file, impl_->filePosition);
}

bool TextFile::ReadLine(std::string& line) {
    line.clear();
    if (!IsOpen()) return false;
    char piece[512];
    bool any = false;
    for (;;) {
        const std::size_t got = impl_->Take(piece, sizeof piece, true);
        if (got == 0) return any;
        any = true;
        if (piece[got - 1] == '\n') {
            line.append(piece, got - 1);
            return true;
        }
        line.append(piece, got);
    }
}

bool TextFile::ReadRawLine(char* buffer, std::size_t size, std::size_t& length) {
    length = 0;
    if (size == 0) return false;
    buffer[0] = '\0';
    if (!IsOpen() || size < 2) return false;
    length = impl_->Take(buffer, size - 1, true);
    buffer[length] = '\0';
    return length > 0;
}

std::size_t TextFile::ReadText(char* buffer, std::size_t size) {
    if (!IsOpen()) return 0;
    return impl_->Take(buffer, size, false);
}

std::size_t TextFile::ReadTextCrLf(char* buffer, std::size_t size) {
    if (!IsOpen()) return 0;
    return impl_->TakeCrLf(buffer, size);
}

std::size_t TextFile::ReadBytes(char* buffer, std::size_t size) {
    if (!IsOpen()) return 0;
    return impl_->TakeBytes(buffer, size);
}

bool TextFile::WriteText(std::string_view text) { return IsOpen() && impl_->Write(text); }
bool TextFile::WriteBytes(std::string_view bytes) { return IsOpen() && impl_->WriteUnchanged(bytes); }

bool TextFile::EmptyAndRewind() {
    if (!IsOpen() || !impl_->writable) return false;
    impl_->writeUsed = 0;
    impl_->readPos = impl_->readEnd = 0;
    impl_->endOfFile = impl_->ctrlZ = false;
    impl_->lastTaken = '\0';
    impl_->filePosition = 0;
    if (!internal::RawTruncate(impl_->file)) return false;
    // What failed to reach the file is gone with it.
    impl_->writeFailed = false;
    return true;
}

bool TextFile::FlushText() {
    if (!IsOpen()) return false;
    if (!impl_->writable) return true;
    return impl_->FlushWrites() && internal::RawSync(impl_->file);
}

bool TextFile::Close() { return !impl_ || impl_->Close(); }

}  // namespace platform
