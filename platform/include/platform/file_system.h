#pragma once
// File-system services with the semantics the programs rely on.
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// GetFileAttributes semantics: true for an existing file or folder.
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

struct FindEntry {
    std::string name;
    bool isDirectory = false;
};

// The find loop: a pattern "folder\*.*" (or "folder/*") lists every entry of the folder,
// "." and ".." included; any other last component names one entry.
class FileFinder {
public:
    FileFinder() = default;
    ~FileFinder();
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    bool First(const std::string& pattern, FindEntry& entry);  // false when nothing matches
    bool Next(FindEntry& entry);                               // false when no more entries
    void Close();

private:
    void* handle_ = nullptr;
};

// Every entry of `folder` (with or without a trailing separator), "." and ".." left out, in the
// order the system lists them; empty when the folder cannot be listed.
std::vector<FindEntry> FolderEntries(const std::string& folder);

// _unlink: deletes one file; never a folder; a read-only file stays. True when deleted.
bool Unlink(const std::string& path);

// Read-only: on Linux a file without its owner's write bit, whoever runs the program.
bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly);

// Copies the bytes and the modification time of `from` over `to`, also when `to` is read-only
// (it keeps its read-only mark afterwards only when `from` had one).
bool CopyOneFile(const std::string& from, const std::string& to);
bool CreateFolder(const std::string& path);  // one level; true when it exists afterwards
// Replaces `to` by `from` in one step (same folder expected).
bool ReplaceFile(const std::string& from, const std::string& to);
// Removes an empty folder; false when it is not there or not empty.
bool RemoveFolder(const std::string& path);
// Last-write time of a file or folder, in the backend's own units and epoch (Windows: FILETIME,
// Linux: nanoseconds since 1970) at its full precision; false when it cannot be read or set. Setting keeps every other time and attribute.
bool GetWriteTime(const std::string& path, std::int64_t& time);
bool SetWriteTime(const std::string& path, std::int64_t time);
// The folder that holds this user's program state (Windows: %LOCALAPPDATA%; Linux:
// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state); empty when none is known.
std::string UserStateFolder();

// --- links ---------------------------------------------------------------------------------
// The name itself is a link, not followed: a symbolic link (Windows: any reparse point, junctions
// included). False when nothing of that name exists.
bool IsLink(const std::string& path);
// Whether a step may write or delete `path`, a name below the folder `base`: once the links among
// its folders are followed it still lies inside `base`, and its last component is no link.
// Folders that do not exist yet are judged by the deepest one that does. False when `base`
// cannot be resolved.
bool StaysInside(const std::string& base, const std::string& path);
// Whether the existing folder `folder`, every link followed (its own name's too), is `base` or
// lies inside it: a folder whose files a step may delete. False when either cannot be resolved.
bool FolderStaysInside(const std::string& base, const std::string& folder);

// Size and last-write time of an existing file or folder (a link is followed). The time counts in
// the system's own unit, so only equality of two stamps means anything.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool isDirectory = false;
};
bool GetFileStamp(const std::string& path, FileStamp& stamp);

// Both files exist and hold the same bytes.
bool SameFileContent(const std::string& a, const std::string& b);

// Which file a path names, links followed: two names of one file (hard links, letter case where
// the system ignores it, "." and ".." parts) give equal identities. Linux: device and inode;
// Windows: volume serial number and file index. False when the path names nothing.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
bool GetFileIdentity(const std::string& path, FileIdentity& identity);
// How many names (hard links) the file has, links followed; a write through any of them changes
// them all. False when the path names nothing.
bool GetHardLinkCount(const std::string& path, std::uint64_t& count);

// Full path of the running executable (GetModuleFileNameA).
std::string ExecutablePath();
// Whether the operating system is 64-bit (Windows: IsWow64Process looked up at run time, true for
// a 64-bit build; Linux: the machine's own width).
bool IsOperatingSystem64Bit();

}  // namespace platform
