// File-system services on Linux. A file without its owner's write bit is read-only, whoever
// runs the program (root included), as a read-only file is on Windows.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/path.h"
#include "posix/absolute_path.h"

namespace platform {

// lstat looks at the name itself, so a dangling link exists here, while IsDirectory follows it and
// says no.
bool PathExists(const std::string& path) {
    struct stat info;
    return lstat(NativePath(path).c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A link is removed whatever its target's permissions are, because only the link goes. A folder is
// never removed here; RemoveFolder does that.
bool Unlink(const std::string& path) {
    const std::string native = NativePath(path);
    struct stat info;
    if (lstat(native.c_str(), &info) != 0) return false;
    // Refused as _unlink refuses them, with the same errno.
    if (S_ISDIR(info.st_mode) || (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0)) {
        errno = EACCES;
        return false;
    }
    return unlink(native.c_str()) == 0;
}

bool IsReadOnly(const std::string& path) {
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

// Setting clears all three write bits, but clearing gives back the owner's alone: 0664 becomes
// 0444 and then 0644.
bool SetReadOnly(const std::string& path, bool readOnly) {
    const std::string native = NativePath(path);
    struct stat info;
    if (stat(native.c_str(), &info) != 0) return false;
    const mode_t mode = readOnly ? (info.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                                 : (info.st_mode | S_IWUSR);
    // chmod is skipped when the permission bits are already as wanted, so the call then succeeds
    // even for a caller who may not change them.
    return (mode & 07777) == (info.st_mode & 07777) || chmod(native.c_str(), mode & 07777) == 0;
}

// A folder that is already there counts as success, also through a link. Parents are not created,
// so a missing one makes this fail.
bool CreateFolder(const std::string& path) {
    const std::string native = NativePath(path);
    if (mkdir(native.c_str(), 0777) == 0) return true;
    struct stat info;
    // errno is tested before stat can overwrite it. A file or a dangling link of that name ends in
    // false.
    return errno == EEXIST && stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An existing file at `to` is replaced in one step. rename cannot cross file systems, so both
// names must lie on the same one.
bool ReplaceFile(const std::string& from, const std::string& to) {
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool RemoveFolder(const std::string& path) { return rmdir(NativePath(path).c_str()) == 0; }

// Nanoseconds since the Unix epoch, the unit SetWriteTime takes. Both work on a link itself, not
// on its target.
bool GetWriteTime(const std::string& path, std::int64_t& time) {
    struct stat info;
    if (lstat(NativePath(path).c_str(), &info) != 0) return false;
    time = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

bool SetWriteTime(const std::string& path, std::int64_t time) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the access time stays
    times[1].tv_sec = static_cast<time_t>(time / 1000000000);
    times[1].tv_nsec = static_cast<long>(time % 1000000000);
    return utimensat(AT_FDCWD, NativePath(path).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Only builds the name and does not create the folder; empty when neither variable is usable.
std::string UserStateFolder() {
    // A relative value counts as unset, as the XDG rules say.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') return state;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/.local/state";
    return {};
}

bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(NativePath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

namespace {

// `resolved` is `root` or lies below it; both canonical.
bool IsWithin(const std::string& resolved, const std::string& root) {
    if (resolved.empty() || root.empty()) return false;
    // The separator test keeps a mere common prefix out: "/a/bc" is not within "/a/b". The root
    // "/" already ends in its separator, so it needs no such test.
    return resolved == root || (resolved.size() > root.size() && resolved.compare(0, root.size(), root) == 0 &&
                                (root == "/" || resolved[root.size()] == '/'));
}

}  // namespace

bool FolderStaysInside(const std::string& base, const std::string& folder) {
    return IsWithin(posix::CanonicalPath(NativePath(folder)), posix::CanonicalPath(NativePath(base)));
}

// Unlike FolderStaysInside, this also answers for a name that does not exist yet. A last component
// that is a link is refused outright, wherever it points.
bool StaysInside(const std::string& base, const std::string& path) {
    const std::string root = posix::CanonicalPath(NativePath(base));
    std::string native = NativePath(path);
    if (root.empty() || IsLink(native)) return false;
    // The deepest folder of the name that exists (as anything, a dangling link too) decides.
    struct stat info;
    do {
        const std::size_t slash = native.find_last_of('/');
        if (slash == std::string::npos || slash == 0) return false;
        // For "/base/new/x.txt" with "new" missing, this tries "/base/new" and then settles on
        // "/base". A name without a slash, or one that gets as far as the root, is refused above.
        native.erase(slash);
    } while (lstat(native.c_str(), &info) != 0);
    return IsWithin(posix::CanonicalPath(native), root);
}

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        // readlink cuts a long path short without an error and adds no terminator. A completely
        // filled buffer may thus be a cut path, so it is doubled and read again.
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool IsOperatingSystem64Bit() {
    struct utsname name;
    if (uname(&name) != 0) return sizeof(void*) == 8;
    // The kernel's machine name is asked, not this program's own width: "x86_64" and "aarch64"
    // contain "64", "s390x" does not.
    return std::strstr(name.machine, "64") != nullptr || std::strcmp(name.machine, "s390x") == 0;
}

}  // namespace platform
