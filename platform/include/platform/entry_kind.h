#pragma once
// What a name in a folder is, the name itself and not what a link leads to.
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

// Where the link `path` leads. Linux: its text as written (relative to its folder or absolute);
// Windows: the full path of what it names. Empty when `path` is no link, or on Windows when it
// leads nowhere.
std::string LinkDestination(const std::string& path);

}  // namespace platform
