#pragma once
// What a file is besides its bytes, and moving or copying a file without losing it: an exact
// undo must put back a file as it was, not only its content.
//
// Windows: attributes, times and the link count are kept and read; owners and access control
// lists are not handled here (a copy gets the access of the folder it lands in), and `notKept`
// never names them.
#include <cstdint>
#include <string>

#include "platform/entry_kind.h"

namespace platform {

struct FileMetadata {
    EntryKind kind = EntryKind::Missing;
    std::uint32_t owner = 0;       // POSIX: uid (Windows: 0)
    std::uint32_t group = 0;       // POSIX: gid (Windows: 0)
    std::uint32_t mode = 0;        // POSIX: permission bits with set-user-id, set-group-id and sticky (07777)
    std::uint32_t attributes = 0;  // Windows: FILE_ATTRIBUTE_* (POSIX: 0)
    std::uint64_t linkCount = 0;   // names of the file (hard links)
};

// The metadata of the name itself: a link is described as a link, never followed. False (and
// `metadata.kind` Missing) when nothing of that name exists.
bool GetFileMetadata(const std::string& path, FileMetadata& metadata);

// Moves a file or a link (the link itself, never what it points at) from `from` to `to`, which is
// replaced when it is a file or a link. By a rename where the system can; across volumes by a
// copy that keeps bytes, times, owner, group and mode (set-id bits included), then `from` is
// removed. Nothing is left at `to` when the copy fails, and `from` stays when it cannot be removed
// (the move then fails and `to` is as it was). A folder moves only by a rename.
// `notKept` (when given) receives what could not be kept, joined by ", " in this order: "hard
// links" (a file with other names became a copy of its own), "owner", "group", "mode", "times"
// (Windows: "attributes"); empty when everything was kept.
bool MoveKeepingMetadata(const std::string& from, const std::string& to, std::string* notKept = nullptr);

// Copies a file or a link (the link itself) from `from` to `to` (replaced when it is a file or a
// link), keeping bytes, times, owner, group and mode where the system allows; `notKept` as above,
// but a copy is a new file by nature: other names of `from` stay with `from` and are not reported.
bool CopyKeepingMetadata(const std::string& from, const std::string& to, std::string* notKept = nullptr);

}  // namespace platform
