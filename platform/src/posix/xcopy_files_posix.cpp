// The copy engine's file services on Linux: paths exactly as given ('/' is the only separator,
// a backslash is part of a name), links seen as links and never written through.
#include "common/xcopy_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "posix/copy_file_native.h"
#include "posix/absolute_path.h"

namespace platform::xcopy::files {

// '/' is never the second byte of a double-byte character, so a plain search is exact.
std::size_t LastSeparator(std::string_view path) { return path.rfind('/'); }

// An empty folder leaves the name relative instead of turning it into a root path, and a folder
// ending in '/' gets no second one: "/" and "a" give "/a", "x" and "a" give "x/a".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::string Absolute(const std::string& path) {
    const std::string absolute = posix::LexicallyAbsolute(path);
    return absolute.empty() ? "/" : absolute;
}

// lstat looks at the name itself, so a link is a link even when it leads to a folder or nowhere.
// Any failure of lstat counts as missing, and devices, pipes and sockets count as files.
Kind KindOf(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return Kind::kMissing;
    if (S_ISLNK(info.st_mode)) return Kind::kLink;
    return S_ISDIR(info.st_mode) ? Kind::kFolder : Kind::kFile;
}

// Unlike KindOf, this follows links: a link to a folder is a folder here.
bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Entries are appended to what the vector already holds.
bool List(const std::string& folder, std::vector<Entry>& entries) {
    DIR* stream = opendir(folder.c_str());
    if (stream == nullptr) return false;
    while (const dirent* found = readdir(stream)) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0) continue;
        Entry entry;
        entry.name = found->d_name;
        switch (found->d_type) {
            case DT_DIR: entry.kind = Kind::kFolder; break;
            case DT_LNK: entry.kind = Kind::kLink; break;
            // Some file systems leave the type out; only then is the extra lstat paid for.
            case DT_UNKNOWN: entry.kind = KindOf(Join(folder, entry.name)); break;
            default: entry.kind = Kind::kFile; break;
        }
        // Missing here means that the entry vanished, or could not be examined, after readdir
        // named it.
        if (entry.kind != Kind::kMissing) entries.push_back(std::move(entry));
    }
    closedir(stream);
    return true;
}

bool MakeFolder(const std::string& path, FolderAccess access) {
    if (mkdir(path.c_str(), access == FolderAccess::kPrivate ? 0700 : 0777) == 0) return true;
    return errno == EEXIST && KindOf(path) == Kind::kFolder;
}

// Unlinking a link leaves its target alone; folders are refused.
bool RemoveFileOrLink(const std::string& path) {
    const Kind kind = KindOf(path);
    return (kind == Kind::kLink || kind == Kind::kFile) && unlink(path.c_str()) == 0;
}

bool IsReadOnly(const std::string& path) {
    struct stat info;
    // Only the owner's write bit of a regular file decides; links, folders and missing names give
    // false.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat infoA;
    struct stat infoB;
    // Links are followed, so a link and its target are the same file. An inode number is unique
    // only within its device, hence both comparisons.
    return stat(a.c_str(), &infoA) == 0 && stat(b.c_str(), &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
           infoA.st_ino == infoB.st_ino;
}

bool CopyFile(const std::string& from, const std::string& to) {
    return CopyNativeFile(from, to, CopyNativeOptions{false, false});
}

bool CopyLink(const std::string& from, const std::string& to) {
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = readlink(from.c_str(), text.data(), text.size() - 1);
    // readlink cuts a long text without an error, so a completely filled buffer counts as a
    // failure. It writes no terminator either; the extra byte leaves room for one.
    if (length < 0 || static_cast<std::size_t>(length) >= text.size() - 1) return false;
    text[static_cast<std::size_t>(length)] = '\0';
    // symlink fails when the target name exists, so an old entry must be removed first.
    return symlink(text.data(), to.c_str()) == 0;
}

}  // namespace platform::xcopy::files
