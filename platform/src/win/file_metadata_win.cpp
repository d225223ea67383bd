// Moving and copying with the metadata on Windows. MoveFileEx renames within a volume; across
// volumes (MOVEFILE_COPY_ALLOWED) it copies, and the copy keeps the attributes and the times.
// Owners and access lists are left to the folder the file lands in (see the header).
#include "platform/file_metadata.h"

#include <windows.h>

#include "entry_kind_attributes.h"

namespace platform {
namespace {

constexpr DWORD kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// `to` may be replaced: it is missing, a file or a link. A read-only one loses its mark for the
// move (the mark of the file that replaces it counts); Restore gives it back when nothing came.
class Replaceable {
public:
    explicit Replaceable(const std::string& to) : to_(to), attributes_(GetFileAttributesA(to.c_str())) {}
    bool Prepare() {
        if (attributes_ == INVALID_FILE_ATTRIBUTES) return true;
        if ((attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes_ & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
        if ((attributes_ & FILE_ATTRIBUTE_READONLY) == 0) return true;
        cleared_ = SetFileAttributesA(to_.c_str(), attributes_ & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) != FALSE;
        return cleared_;
    }
    // Keeps the reason of the failure that made it necessary.
    void Restore() {
        if (!cleared_) return;
        const DWORD error = GetLastError();
        SetFileAttributesA(to_.c_str(), attributes_);
        SetLastError(error);
    }

private:
    const std::string& to_;
    DWORD attributes_;
    bool cleared_ = false;
};

bool LinkCount(const std::string& path, std::uint64_t& count) {
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool ok = GetFileInformationByHandle(file, &information) != FALSE;
    CloseHandle(file);
    if (ok) count = information.nNumberOfLinks;
    return ok;
}

}  // namespace

bool GetFileMetadata(const std::string& path, FileMetadata& metadata) {
    metadata = FileMetadata{};
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    metadata.attributes = attributes;
    metadata.kind = win::EntryKindOfAttributes(attributes);
    if (!LinkCount(path, metadata.linkCount)) metadata.linkCount = 1;
    return true;
}

bool MoveKeepingMetadata(const std::string& from, const std::string& to, std::string* notKept) {
    if (notKept != nullptr) notKept->clear();
    Replaceable target(to);
    if (!target.Prepare()) return false;
    if (MoveFileExA(from.c_str(), to.c_str(), kReplace)) return true;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesA(from.c_str());
    // A folder moves only by a rename.
    if (error != ERROR_NOT_SAME_DEVICE || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        SetLastError(error);
        target.Restore();
        return false;
    }
    std::uint64_t links = 1;
    LinkCount(from, links);
    if (!MoveFileExA(from.c_str(), to.c_str(), kReplace | MOVEFILE_COPY_ALLOWED)) {
        target.Restore();
        return false;
    }
    if (notKept != nullptr && links > 1) *notKept = "hard links";
    return true;
}

bool CopyKeepingMetadata(const std::string& from, const std::string& to, std::string* notKept) {
    if (notKept != nullptr) notKept->clear();
    Replaceable target(to);
    if (!target.Prepare()) return false;
    const DWORD attributes = GetFileAttributesA(from.c_str());
    // A link is copied as a link; the copy keeps the last write time.
    if (!CopyFileExA(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, COPY_FILE_COPY_SYMLINK)) {
        target.Restore();
        return false;
    }
    // The attributes are set again: not every implementation of the call copies them.
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD copied = GetFileAttributesA(to.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || copied == INVALID_FILE_ATTRIBUTES) return true;
    if ((copied & kSettable) == (attributes & kSettable)) return true;
    const DWORD wanted = (copied & ~kSettable) | (attributes & kSettable);
    if (!SetFileAttributesA(to.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) && notKept != nullptr) {
        *notKept = "attributes";
    }
    return true;
}

}  // namespace platform
