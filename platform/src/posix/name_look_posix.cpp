/*
 * Classifies what a name itself stands for through lstat, so a link to a folder comes out as Link;
 * a failed lstat gives a default-built result.
 */
#include <sys/stat.h>

#include "platform/name_look.h"
#include "platform/path.h"

namespace platform {

NameLook LookAtName(const std::string& path) {
    struct stat info;
    if (lstat(NativePath(path).c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return {NameLook::Kind::Link};
    if (S_ISDIR(info.st_mode)) return {NameLook::Kind::Folder};
    if (!S_ISREG(info.st_mode)) return {NameLook::Kind::Other};
    return {NameLook::Kind::File, static_cast<std::uint64_t>(info.st_nlink)};
}

}  // namespace platform
