// Size and modification time on Linux, to the nanosecond.
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {

bool GetFileStamp(const std::string& path, FileStamp& stamp) {
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0) return false;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.isDirectory = S_ISDIR(info.st_mode);
    return true;
}

}  // namespace platform
