/*
 * Lists folders for display and turns typed paths into full ones. StartFolder chooses the first
 * folder through ResolvePath and IsFolder, and ListFolder then gives the parent entry, the folders
 * and the files in that order, with the last two groups each sorted. A folder that cannot be
 * opened lists as if it were empty.
 */
#include "terminal/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/list_order.h"

namespace ui::terminal {

namespace {

bool ShownBefore(const FolderEntry& a, const FolderEntry& b) { return ListSortsBefore(a.name, b.name); }

std::string CurrentFolder() {
    std::error_code error;
    // The error_code form reports a failure, such as a deleted working folder, without throwing;
    // "/" is used then.
    const auto path = std::filesystem::current_path(error);
    return error ? std::string("/") : path.string();
}

}  // namespace

bool IsFolder(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as one.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<FolderEntry> ListFolder(const std::string& folder, bool withFiles) {
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // Skips hidden names and also "." and ".."; the parent entry is added separately
            // below.
            if (name.empty() || name[0] == '.') continue;
            const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
            if (IsFolder(full)) {
                folders.push_back({name, true});
            } else if (withFiles) {
                files.push_back({name, false});
            }
        }
        ::closedir(dir);
    }
    std::sort(folders.begin(), folders.end(), ShownBefore);
    std::sort(files.begin(), files.end(), ShownBefore);
    std::vector<FolderEntry> entries;
    // The root has no parent to go to.
    if (folder != "/") entries.push_back({"..", true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

std::string ResolvePath(const std::string& current, const std::string& typed) {
    std::filesystem::path path(typed);
    if (path.is_relative()) path = std::filesystem::path(current) / path;
    // Works on the text alone, so the path need not exist: "../b/" typed in "/home/a" gives
    // "/home/b". A lone "/" is kept.
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string StartFolder(const std::string& initial) {
    const std::string current = CurrentFolder();
    if (!initial.empty()) {
        const std::string resolved = ResolvePath(current, initial);
        if (IsFolder(resolved)) return resolved;
    }
    return current;
}

}  // namespace ui::terminal
