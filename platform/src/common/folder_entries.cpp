/*
 * Lists a folder by running the find loop over it to the end, without the "." and ".." entries.
 */
#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {

std::vector<FindEntry> FolderEntries(const std::string& folder) {
    std::vector<FindEntry> entries;
    FileFinder finder;
    FindEntry entry;
    // No first entry gives an empty list.
    if (!finder.First(WithTrailingSeparator(folder) + "*.*", entry)) return entries;
    do {
        if (entry.name != "." && entry.name != "..") entries.push_back(entry);
    } while (finder.Next(entry));
    return entries;
}

}  // namespace platform
