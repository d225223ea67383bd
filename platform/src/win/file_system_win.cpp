// File-system services on the ANSI Win32 calls.
#include "platform/file_system.h"
#include "platform/path.h"

#include <io.h>
#include <windows.h>

#include "final_path.h"
#undef ReplaceFile  // windows.h maps it to ReplaceFileA, which would rename ours

namespace platform {

namespace {

// On failure the result is INVALID_FILE_ATTRIBUTES, which has all bits set: callers must rule it
// out before testing a single flag. A link answers for itself, not for its target.
DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

void Fill(const WIN32_FIND_DATAA& data, FindEntry& entry) {
    entry.name = data.cFileName;
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool PathExists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileFinder::~FileFinder() { Close(); }

// Starts a new search and ends any earlier one. A failed search leaves handle_ null, because
// INVALID_HANDLE_VALUE is never stored; Next and Close rely on null alone to mean "no search".
bool FileFinder::First(const std::string& pattern, FindEntry& entry) {
    Close();
    WIN32_FIND_DATAA data;
    HANDLE found = FindFirstFileA(pattern.c_str(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    handle_ = found;
    Fill(data, entry);
    return true;
}

// The end of the search and an error both give false, with the entry unchanged. The handle stays
// open until Close, another First or the destructor.
bool FileFinder::Next(FindEntry& entry) {
    if (handle_ == nullptr) return false;
    WIN32_FIND_DATAA data;
    if (!FindNextFileA(static_cast<HANDLE>(handle_), &data)) return false;
    Fill(data, entry);
    return true;
}

void FileFinder::Close() {
    if (handle_ != nullptr) {
        FindClose(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

bool Unlink(const std::string& path) { return _unlink(path.c_str()) == 0; }

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Changes the one flag and keeps the others; when it already stands as wanted, nothing is written.
bool SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD wanted = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                  : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return wanted == attributes || SetFileAttributesA(path.c_str(), wanted) != FALSE;
}

bool CopyOneFile(const std::string& from, const std::string& to) {
    // CopyFileA refuses a read-only target; it copies the source's attributes and times itself.
    const bool targetWasReadOnly = IsReadOnly(to);
    // The flag is lifted before the copy and put back only if the copy fails. After a success the
    // target carries the source's attributes, so the old flag no longer applies.
    if (targetWasReadOnly && !SetReadOnly(to, false)) return false;
    if (CopyFileA(from.c_str(), to.c_str(), FALSE)) return true;
    if (targetWasReadOnly) SetReadOnly(to, true);
    return false;
}

bool CreateFolder(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    // A folder that already exists counts as created; a file of that name does not.
    return IsDirectory(path);
}

// Without MOVEFILE_COPY_ALLOWED a file cannot move to another volume: the call fails instead of
// falling back to a copy.
bool ReplaceFile(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Only an empty folder can be removed.
bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != FALSE; }

namespace {

// A handle that reads or writes the times of a file or a folder (folders need backup semantics).
HANDLE OpenForTimes(const std::string& path, DWORD access) {
    // Opening the reparse point itself means that a link's own times are read or set, not its
    // target's.
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

// The time is a FILETIME joined into one number of 100-nanosecond units: high 1 and low 5 give
// 4294967301. On failure `time` keeps its value.
bool GetWriteTime(const std::string& path, std::int64_t& time) {
    HANDLE file = OpenForTimes(path, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME written;
    const bool ok = GetFileTime(file, nullptr, nullptr, &written) != FALSE;
    CloseHandle(file);
    if (ok) time = static_cast<std::int64_t>((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    return ok;
}

bool SetWriteTime(const std::string& path, std::int64_t time) {
    HANDLE file = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME written;
    // The reverse of the joining in GetWriteTime, done unsigned so that the shift brings in no
    // sign bits.
    written.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(time) & 0xFFFFFFFFu);
    written.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(time) >> 32);
    // The null arguments leave the creation and last access times as they are.
    const bool ok = SetFileTime(file, nullptr, nullptr, &written) != FALSE;
    CloseHandle(file);
    return ok;
}

std::string UserStateFolder() {
    char buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", buffer, MAX_PATH);
    // When the buffer is too small, the call returns the size needed, terminator included, so a
    // length of MAX_PATH or more means there is no usable text. An unset variable gives 0; both
    // cases return an empty string.
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

bool IsLink(const std::string& path) {
    const DWORD attributes = Attributes(path);
    // Every reparse point counts, junctions as well as symbolic links.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

namespace {

// The final path of an existing file or folder, every link and junction followed, upper-cased
// for comparison; empty when it cannot be opened.
std::string Resolved(std::string path) {
    // A folder given with its trailing backslash opens without it (a drive's root keeps it).
    while (path.size() > 3 && EndsWithSeparator(path)) path.pop_back();
    std::string resolved = win::FinalPathName(path);
    if (resolved.empty()) return std::string();
    CharUpperBuffA(resolved.data(), static_cast<DWORD>(resolved.size()));
    while (resolved.size() > 1 && resolved.back() == '\\') resolved.pop_back();
    return resolved;
}

// `resolved` is `root` or lies below it; both as Resolved gives them.
bool IsWithin(const std::string& resolved, const std::string& root) {
    // An unresolved path is never inside: two failures would otherwise compare equal.
    if (resolved.empty() || root.empty()) return false;
    // The character after the root must be a backslash: with root "C:\DATA", "C:\DATA\X" is inside
    // but "C:\DATABASE" is not. This is why Resolved strips trailing backslashes, even from a
    // drive's root.
    return resolved == root ||
           (resolved.size() > root.size() && resolved.compare(0, root.size(), root) == 0 && resolved[root.size()] == '\\');
}

}  // namespace

// Both folders must exist, since Resolved has to open them.
bool FolderStaysInside(const std::string& base, const std::string& folder) {
    return IsWithin(Resolved(folder), Resolved(base));
}

// For a path that may not exist yet. With base "C:\A" and path "C:\A\new\f.txt", where "new" is
// missing, the loop drops "f.txt", then "new", and resolves "C:\A". The last part is never
// resolved, so a link there is refused outright.
bool StaysInside(const std::string& base, const std::string& path) {
    const std::string root = Resolved(base);
    if (root.empty() || IsLink(path)) return false;
    // The deepest folder of the name that exists (a dangling link too) decides.
    std::string folder = path;
    // The last name is cut before the first test, so the search starts at the parent folder even
    // when the path itself exists.
    do {
        const std::size_t separator = LastSeparatorPosition(folder);
        // With no folder part left there is nothing to resolve, so a bare file name is refused.
        if (separator == std::string::npos || separator == 0) return false;
        folder.erase(separator);
    } while (Attributes(folder) == INVALID_FILE_ATTRIBUTES);
    // A dangling link stops the loop because it has attributes, but it resolves to an empty string
    // and is refused.
    return IsWithin(Resolved(folder), root);
}

std::string ExecutablePath() {
    char buffer[260];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A path that does not fit returns the buffer's size as its length; the last byte is then the
    // terminator and is left out.
    return std::string(buffer, length < sizeof buffer ? length : sizeof buffer - 1);
}

bool IsOperatingSystem64Bit() {
#ifdef _WIN64
    // A 64-bit program runs only on a 64-bit system.
    return true;
#else
    // Looked up at run time: older systems have no IsWow64Process at all.
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleA("kernel32");
    if (kernel == nullptr) return false;
    auto isWow64Process =
        reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
    if (isWow64Process == nullptr) return false;
    BOOL wow64 = FALSE;
    if (!isWow64Process(GetCurrentProcess(), &wow64)) return false;
    // A 32-bit program runs under WOW64 only on a 64-bit system, so the flag answers for the
    // system.
    return wow64 != FALSE;
#endif
}

}  // namespace platform
