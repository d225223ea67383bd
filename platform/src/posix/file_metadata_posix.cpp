// Moving and copying with the metadata on Linux. A rename keeps everything (it is the same inode);
// across file systems the copy is made under a temporary name in the destination's folder and
// renamed into place, so that `to` never holds half a file, and it gets its owner before its mode
// (chown clears the set-id bits). What was kept is read back rather than assumed: an ordinary user
// may not give a file away, and the kernel drops a set-group-id bit quietly.
#include "platform/file_metadata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/path.h"
#include "posix/descriptor_io.h"
#include "posix/entry_kind_mode.h"

namespace platform {
namespace {

// A free name in the folder of `to`, short so that it fits wherever `to` does.
std::string TemporaryNameBeside(const std::string& to) {
    static std::atomic<unsigned> counter{0};
    return posix::ParentFolder(to) + "/.moving-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

void Note(std::string& notKept, const char* what) {
    if (!notKept.empty()) notKept += ", ";
    notKept += what;
}

// What of `source` the copy `copy` (both lstat'ed) lacks; the link count is the caller's business.
void CompareKept(const struct stat& source, const struct stat& copy, std::string& notKept) {
    if (copy.st_uid != source.st_uid) Note(notKept, "owner");
    if (copy.st_gid != source.st_gid) Note(notKept, "group");
    if (!S_ISLNK(source.st_mode) && (copy.st_mode & 07777) != (source.st_mode & 07777)) Note(notKept, "mode");
    if (copy.st_mtim.tv_sec != source.st_mtim.tv_sec || copy.st_mtim.tv_nsec != source.st_mtim.tv_nsec) {
        Note(notKept, "times");
    }
}

bool CopyLinkTo(const std::string& from, const struct stat& info, const std::string& temporary) {
    std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
    const ssize_t length = readlink(from.c_str(), text.data(), text.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) >= text.size()) {
        errno = EAGAIN;  // the link changed while it was read
        return false;
    }
    text[static_cast<std::size_t>(length)] = '\0';
    if (symlink(text.data(), temporary.c_str()) != 0) return false;
    // The owner where allowed; a link has no mode of its own. Then its times.
    if (fchownat(AT_FDCWD, temporary.c_str(), info.st_uid, info.st_gid, AT_SYMLINK_NOFOLLOW) != 0) {
        fchownat(AT_FDCWD, temporary.c_str(), static_cast<uid_t>(-1), info.st_gid, AT_SYMLINK_NOFOLLOW);
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    utimensat(AT_FDCWD, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return true;
}

bool CopyFileTo(const std::string& from, const struct stat& info, const std::string& temporary) {
    // Without blocking and without following: the file must still be the one looked at.
    posix::Descriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat opened;
    if (source.get() < 0 || fstat(source.get(), &opened) != 0) return false;
    if (opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
        errno = EAGAIN;
        return false;
    }
    posix::Descriptor copy(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (copy.get() < 0) return false;
    bool copied = posix::CopyAllBytes(source.get(), copy.get(), opened.st_size);
    if (copied) {
        if (fchown(copy.get(), opened.st_uid, opened.st_gid) != 0) {
            fchown(copy.get(), static_cast<uid_t>(-1), opened.st_gid);
        }
        fchmod(copy.get(), opened.st_mode & 07777);
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        futimens(copy.get(), times);
    }
    copied = copy.Close() && copied;
    if (!copied) unlink(temporary.c_str());
    return copied;
}

// A copy of the file or link `from` (lstat'ed as `info`) under a new temporary name beside `to`;
// that name, empty when the copy failed (nothing is left then).
std::string CopyBeside(const std::string& from, const struct stat& info, const std::string& to, std::string& notKept) {
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = TemporaryNameBeside(to);
        if ((S_ISLNK(info.st_mode) ? CopyLinkTo(from, info, temporary) : CopyFileTo(from, info, temporary))) break;
        if (errno != EEXIST || attempt == 8) return {};
    }
    struct stat copy;
    if (lstat(temporary.c_str(), &copy) == 0) CompareKept(info, copy, notKept);
    return temporary;
}

// `to` may be replaced: it is missing, a file or a link.
bool MayReplace(const std::string& to) {
    struct stat info;
    if (lstat(to.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return true;
}

bool CopyNode(const std::string& from, const std::string& to, std::string* notKept) {
    struct stat info;
    if (lstat(from.c_str(), &info) != 0 || !MayReplace(to)) return false;
    std::string missed;
    const std::string temporary = CopyBeside(from, info, to, missed);
    if (temporary.empty()) return false;
    if (std::rename(temporary.c_str(), to.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    if (notKept != nullptr) *notKept = missed;
    return true;
}

}  // namespace

bool GetFileMetadata(const std::string& path, FileMetadata& metadata) {
    metadata = FileMetadata{};
    struct stat info;
    if (lstat(NativePath(path).c_str(), &info) != 0) return false;
    metadata.kind = posix::EntryKindOfMode(info.st_mode);
    metadata.owner = static_cast<std::uint32_t>(info.st_uid);
    metadata.group = static_cast<std::uint32_t>(info.st_gid);
    metadata.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
    metadata.linkCount = static_cast<std::uint64_t>(info.st_nlink);
    return true;
}

bool MoveKeepingMetadata(const std::string& fromPath, const std::string& toPath, std::string* notKept) {
    if (notKept != nullptr) notKept->clear();
    const std::string from = NativePath(fromPath);
    const std::string to = NativePath(toPath);
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return false;

    struct stat info;
    if (lstat(from.c_str(), &info) != 0 || !MayReplace(to)) return false;
    std::string missed;
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) missed = "hard links";
    const std::string temporary = CopyBeside(from, info, to, missed);
    if (temporary.empty()) return false;
    // `from` goes before the copy takes its place: when it cannot go, nothing has changed.
    if (unlink(from.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    if (std::rename(temporary.c_str(), to.c_str()) != 0) {
        // Put the file back where it was rather than leave it under a name nobody knows.
        const int error = errno;
        std::string ignored;
        if (CopyNode(temporary, from, &ignored)) unlink(temporary.c_str());
        errno = error;
        return false;
    }
    if (notKept != nullptr) *notKept = missed;
    return true;
}

bool CopyKeepingMetadata(const std::string& from, const std::string& to, std::string* notKept) {
    if (notKept != nullptr) notKept->clear();
    return CopyNode(NativePath(from), NativePath(to), notKept);
}

}  // namespace platform
