// Removing a tree on Linux: every level is opened without following a link and its entries are
// removed relative to that descriptor, so a link put in place of a folder during the walk is
// removed as a link and the walk never leaves the tree. A folder without its owner's bits gets
// them first: its entries could not be listed or removed otherwise (a read-only file needs nothing,
// its folder's write bit decides).
#include "platform/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/path.h"
#include "posix/descriptor_io.h"

namespace platform {
namespace {

constexpr mode_t kOwnerBits = S_IRWXU;

std::vector<std::string> EntryNames(int folder) {
    std::vector<std::string> names;
    const int listed = dup(folder);
    if (listed < 0) return names;
    DIR* stream = fdopendir(listed);
    if (stream == nullptr) {
        close(listed);
        return names;
    }
    while (const dirent* entry = readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
    }
    closedir(stream);
    return names;
}

// Removes the entry `name` of the open folder `parent`.
void RemoveEntry(int parent, const std::string& name) {
    struct stat info;
    if (fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        unlinkat(parent, name.c_str(), 0);
        return;
    }
    if ((info.st_mode & kOwnerBits) != kOwnerBits) fchmodat(parent, name.c_str(), (info.st_mode | kOwnerBits) & 07777, 0);
    posix::Descriptor folder(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) return;
    for (const std::string& entry : EntryNames(folder.get())) RemoveEntry(folder.get(), entry);
    folder.Close();
    unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void RemoveTree(const std::string& path) {
    std::string native = NativePath(path);
    // "link/" would name the folder the link leads to.
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native.empty()) return;
    const std::string parent = posix::ParentFolder(native);
    const std::string name = native.substr(native.find_last_of('/') + 1);
    if (native == "/" || name == "." || name == "..") return;  // never a tree named by where it leads
    posix::Descriptor folder(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) RemoveEntry(folder.get(), name);
}

}  // namespace platform
