#pragma once
// What a name in a folder is, the name itself and not what a link leads to.
#include <cstdint>
#include <string>

namespace platform {

enum class EntryKind {
    Missing,  // nothing of that name
    File,     // a plain file
    Folder,
    Link,     // a symbolic link (Windows: any reparse point, junctions included)
    Fifo,     // a named pipe
    Device,   // a character or block device
    Socket,
};

EntryKind EntryKindOf(const std::string& path);

// A FIFO, a device or a socket: nothing a copy can copy.
inline bool IsSpecialKind(EntryKind kind) {
    return kind == EntryKind::Fifo || kind == EntryKind::Device || kind == EntryKind::Socket;
}

// The kind and, for a file, how many names it has: enough to decide whether writing a file there
// would also change another name's file.
struct NameLook {
    EntryKind kind = EntryKind::Missing;  // Missing also when the name cannot be looked at
    std::uint64_t links = 0;
};

// One look at the name itself (a link is not followed). Linux: one lstat. Windows: one look at the
// attributes, and for a file one at its handle (the attributes do not count its names).
NameLook LookAtName(const std::string& path);

// Where the link `path` leads. Linux: its text as written (relative to its folder or absolute);
// Windows: the full path of what it names. Empty when `path` is no link, or on Windows when it
// leads nowhere.
std::string LinkDestination(const std::string& path);

}  // namespace platform
