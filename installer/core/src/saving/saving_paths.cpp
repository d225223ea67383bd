/*
 * Moves files between a target folder and its saved generation, and looks up where a name really
 * leads. Both moves try a rename first and fall back to a copy, removing the source only once the
 * copy has succeeded. Copies into the generation go through SaveCopy, which needs a name from
 * PartialPath, while PutBack copies straight to its destination. The path checks and StampOf only
 * look at the disk.
 */
#include "saving_paths.h"

#include "platform/file_metadata.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/random_token.h"
#include "saving_records.h"

namespace moravel::saving {

bool ParentStaysInside(const std::string& targetFolder, const std::string& relative) {
    const std::string parent = ParentOf(relative);
    if (parent.empty()) return true;
    const std::string folder = Join(targetFolder, parent);
    return platform::IsDirectory(folder) ? platform::FolderStaysInside(targetFolder, folder)
                                         : platform::StaysInside(targetFolder, folder);
}

std::string OutwardLinkAbove(const std::string& targetFolder, const std::string& relative) {
    const std::string parent = ParentOf(relative);
    // Goes from the top folder down, so the first hit is the topmost link. For the parent "a/b/c"
    // the levels are "a", "a/b" and "a/b/c"; each search starts one past the last separator, and
    // npos ends the loop after the full parent.
    for (std::size_t end = 0; end != platform::npos && end < parent.size();) {
        end = platform::FindChar(parent, platform::PathSeparator(), end + 1);
        const std::string level = parent.substr(0, end == platform::npos ? parent.size() : end);
        const std::string path = Join(targetFolder, level);
        platform::FileMetadata metadata;
        if (!platform::GetFileMetadata(path, metadata)) return {};
        if (metadata.kind == platform::EntryKind::Link && !platform::FolderStaysInside(targetFolder, path)) return level;
    }
    return {};
}

// The state of each file the run wrote, as undo will compare it.
WrittenStamp StampOf(const std::string& targetFolder, const std::string& name) {
    WrittenStamp stamp{name};
    platform::FileMetadata metadata;
    const std::string path = Join(targetFolder, name);
    if (!platform::GetFileMetadata(path, metadata)) return stamp;
    stamp.present = true;
    platform::FileStamp file;
    // A link, or a file whose stamp cannot be read, is recorded as present without size and time.
    if (metadata.kind != platform::EntryKind::Link && platform::GetFileStamp(path, file)) {
        stamp.size = file.size;
        stamp.modified = file.modified;
    }
    return stamp;
}

std::string PartialPath(const std::string& targetFolder) {
    const std::string folder = Join(SavedGenerationFolder(targetFolder), "partial");
    // The random name keeps a leftover of a killed run out of the way. An empty result makes
    // SaveCopy fail.
    return CreatePrivateFolder(folder) ? Join(folder, platform::RandomToken(8)) : std::string();
}

bool SaveCopy(const std::string& from, const std::string& to, const std::string& partial, std::string* notKept) {
    if (!partial.empty() && platform::CopyKeepingMetadata(from, partial, notKept) && platform::ReplaceFile(partial, to)) {
        return true;
    }
    if (!partial.empty()) platform::RemoveTree(partial);
    return false;
}

bool PutBack(const std::string& from, const std::string& to, std::string* notKept) {
    if (notKept != nullptr) notKept->clear();
    if (platform::ReplaceFile(from, to)) return true;
    if (!platform::CopyKeepingMetadata(from, to, notKept)) return false;
    platform::RemoveTree(from);
    return true;
}

bool SaveAside(const std::string& from, const std::string& to, const std::string& partial, std::string* notKept,
               const platform::RetryNote& note) {
    if (notKept != nullptr) notKept->clear();
    if (platform::ReplaceFileRetrying(from, to, note)) return true;
    if (platform::LastFailureIsBriefHold()) return false;  // held still: a copy would not be the file in use
    platform::FileMetadata metadata;
    if (!platform::GetFileMetadata(from, metadata) || !SaveCopy(from, to, partial, notKept)) return false;
    // A copy is a new file without the other names of the original, so this loss goes in front of
    // the others: "owner" becomes "hard links, owner".
    if (metadata.linkCount > 1 && notKept != nullptr) *notKept = notKept->empty() ? "hard links" : "hard links, " + *notKept;
    platform::RemoveTree(from);
    // A copy alone is not enough: the move counts only when the original is gone.
    return !platform::GetFileMetadata(from, metadata);
}

}  // namespace moravel::saving
