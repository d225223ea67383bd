#pragma once
// What stands at a name, told by one look at the name itself (a link is not followed): enough to
// decide whether writing a file there would also change another name's file.
#include <cstdint>
#include <string>

namespace platform {

struct NameLook {
    enum class Kind {
        Missing,  // nothing of that name (or it cannot be looked at)
        Link,     // a symbolic link, dangling or not (Windows: any reparse point, junctions included)
        Folder,
        File,     // a regular file; `links` holds how many names it has
        Other,    // a pipe, a socket, a device
    };
    Kind kind = Kind::Missing;
    std::uint64_t links = 0;
};

// Linux: one lstat. Windows: one look at the attributes, and for a file one at its handle (the
// attributes do not count its names).
NameLook LookAtName(const std::string& path);

}  // namespace platform
