// The find loop on Linux over opendir/readdir: "folder/*.*" lists every entry, "." and ".."
// included; a pattern with '*' or '?' filters the names; any other last component names one entry.
#include <dirent.h>
#include <sys/stat.h>

#include "common/wildcard.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"

namespace platform {
namespace {

// First allocates one of these only for a wildcard search and hands it to handle_; Close frees it.
// A null handle_ therefore means that no listing is open.
struct FindState {
    DIR* folder = nullptr;
    std::string folderPath;  // native, with a trailing '/'
    std::string pattern;
};

// The type readdir reports settles most entries without another system call. Where it is unknown,
// or the entry is a link, stat decides: a link to a folder counts as a folder, a dangling one does
// not.
bool EntryIsDirectory(const FindState& state, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info;
    return stat((state.folderPath + entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileFinder::~FileFinder() { Close(); }

// Ends the search in progress first, so one finder can be used again. "a/b*" splits into folder
// "a/" and name "b*"; a pattern that ends in a separator has no name and finds nothing.
bool FileFinder::First(const std::string& pattern, FindEntry& entry) {
    Close();
    const std::size_t separator = LastSeparatorPosition(pattern);
    std::string folder = separator == npos ? std::string(".") : pattern.substr(0, separator + 1);
    const std::string name = separator == npos ? pattern : pattern.substr(separator + 1);
    if (name.empty()) return false;
    folder = WithTrailingSeparator(NativePath(folder));

    if (!internal::HasWildcard(name)) {
        struct stat info;
        // The lstat fallback lets a dangling link be found, as an entry that is no folder.
        if (stat((folder + name).c_str(), &info) != 0 && lstat((folder + name).c_str(), &info) != 0) return false;
        entry.name = name;
        entry.isDirectory = S_ISDIR(info.st_mode);
        return true;  // one entry: Next finds no more
    }

    auto* state = new FindState{opendir(folder.c_str()), folder, name};
    if (state->folder == nullptr) {
        delete state;
        return false;
    }
    handle_ = state;
    if (Next(entry)) return true;
    // Without a match the stream is closed at once, so a failed First leaves nothing open.
    Close();
    return false;
}

bool FileFinder::Next(FindEntry& entry) {
    auto* state = static_cast<FindState*>(handle_);
    if (state == nullptr) return false;
    while (const dirent* found = readdir(state->folder)) {
        if (!internal::MatchesWildcard(state->pattern, found->d_name)) continue;
        entry.name = found->d_name;
        entry.isDirectory = EntryIsDirectory(*state, *found);
        return true;
    }
    return false;
}

void FileFinder::Close() {
    auto* state = static_cast<FindState*>(handle_);
    if (state == nullptr) return;
    closedir(state->folder);
    delete state;
    handle_ = nullptr;
}

}  // namespace platform
