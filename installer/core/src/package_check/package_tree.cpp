/*
 * Lists a folder's whole tree by recursion: Walk records one level and calls itself for each real
 * folder, with the relative path grown by that folder's name.
 */
#include "package_tree.h"

#include "platform/file_system.h"
#include "platform/path.h"

namespace moravel {
namespace {

void Walk(const std::string& folder, const std::string& relative, std::vector<PackageEntry>& entries) {
    const char sep = platform::PathSeparator();
    // At the top `relative` is empty, and joining it like a level would double the separator.
    const std::string prefix = relative.empty() ? folder + sep : folder + sep + relative + sep;
    for (const platform::FindEntry& entry : platform::FolderEntries(prefix)) {
        const std::string name = relative.empty() ? entry.name : relative + sep + entry.name;
        const platform::EntryKind kind = platform::EntryKindOf(prefix + entry.name);
        entries.push_back({name, entry.name, kind});
        if (kind == platform::EntryKind::Folder) Walk(folder, name, entries);
    }
}

}  // namespace

std::vector<PackageEntry> WalkPackageTree(const std::string& folder) {
    std::vector<PackageEntry> entries;
    Walk(folder, "", entries);
    return entries;
}

}  // namespace moravel
