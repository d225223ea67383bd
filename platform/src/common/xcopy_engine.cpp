// The copy engine: the walk of xcopy over the backend's file services.
//
// Links (Linux): a link found in the source is copied as a link, never followed, so a link to a
// folder above it cannot make the walk go round without end. A link found in the destination is
// replaced by what the source holds under that name (the link itself is removed, what it points
// at stays untouched): the copy must leave the package's files in the target folder, and never
// writes outside it through a link. The destination folder named by the caller may itself be a
// link; that one is followed.
#include "common/xcopy_engine.h"

#include <vector>

#include "common/native_folder_path.h"
#include "common/wildcard.h"
#include "common/xcopy_files.h"
#include "platform/system_error.h"

namespace platform::xcopy {
namespace {

using files::Kind;

// One level below the destination root: a link there is replaced by a folder.
bool MakeLevel(const std::string& path) {
    switch (files::KindOf(path)) {
        case Kind::kFolder: return true;
        case Kind::kMissing: return files::MakeFolder(path);
        case Kind::kLink: return files::RemoveFileOrLink(path) && files::MakeFolder(path);
        case Kind::kFile: return false;
    }
    return false;
}

// True when `inner` is `outer` or lies below it (both absolute).
bool IsSameOrBelow(const std::string& inner, const std::string& outer) {
    const std::string a = files::Join(inner, "");
    const std::string b = files::Join(outer, "");
    return a.compare(0, b.size(), b) == 0;
}

class TreeCopy {
public:
    TreeCopy(const Request& request, Reporter& reporter, std::string pattern)
        : request_(request), reporter_(reporter), pattern_(std::move(pattern)) {}

    // Copies the matching entries of `source` into `destination` and, with /s or /e, its
    // subfolders. Destination folders are made only when something goes into them (or with /e).
    void CopyFolder(const std::string& source, const std::string& destination) {
        if (stopped_) return;
        std::vector<files::Entry> entries;
        files::List(source, entries);
        std::vector<const files::Entry*> copied;
        std::vector<std::string> folders;
        for (const files::Entry& entry : entries) {
            if (entry.kind == Kind::kFolder) {
                if (request_.subfolders) folders.push_back(entry.name);
            } else if (internal::MatchesWildcard(pattern_, entry.name)) {
                copied.push_back(&entry);
            }
        }

        levels_.push_back(Level{destination, false});
        ClearLastError();
        if ((!copied.empty() || request_.emptyFolders) && !MakePendingLevels()) {
            Fail("Unable to create directory - " + destination, destination);
        } else {
            for (const files::Entry* entry : copied) {
                if (stopped_) break;
                CopyEntry(files::Join(source, entry->name), files::Join(destination, entry->name), entry->kind);
            }
            for (const std::string& name : folders) {
                if (stopped_) break;
                CopyFolder(files::Join(source, name), files::Join(destination, name));
            }
        }
        levels_.pop_back();
    }

    // Copies one file or link to `target`.
    void CopyEntry(const std::string& source, const std::string& target, Kind kind) {
        ++matched_;
        CopyMatched(source, target, kind);
        reporter_.Advanced(matched_);
    }

    // `destination`: what could not be written. The system's reason is taken first, before
    // anything else may overwrite it.
    void Fail(const std::string& message, const std::string& destination) {
        reporter_.Failed(destination, LastErrorText());
        ++failed_;
        reporter_.Error(message);
        if (!request_.continueOnError) stopped_ = true;
    }

    int Finish() {
        reporter_.Done(copied_);
        if (failed_ > 0) return kCopyFailed;
        // With /s or /e a source without files is no error (empty folders may have been made).
        return matched_ > 0 || request_.subfolders ? kCopied : kNothingFound;
    }

private:
    struct Level {
        std::string path;
        bool made = false;
    };

    void CopyMatched(const std::string& source, const std::string& target, Kind kind) {
        ClearLastError();  // what fails below says why, unless the walk itself refuses
        const Kind existing = files::KindOf(target);
        if (existing == Kind::kFile && !request_.overwriteReadOnly && files::IsReadOnly(target)) {
            Fail("Access denied - " + target, target);
            return;
        }
        // Nothing is written through a link: the link goes, the copy takes its place.
        const bool replace = existing == Kind::kLink || (kind == Kind::kLink && existing == Kind::kFile);
        if (replace && !files::RemoveFileOrLink(target)) {
            Fail("Unable to replace - " + target, target);
            return;
        }
        if (kind == Kind::kLink ? !files::CopyLink(source, target) : !files::CopyFile(source, target)) {
            Fail("Unable to copy - " + source, target);
            return;
        }
        ++copied_;
        if (!request_.quiet) reporter_.Copied(source);
    }

    // Makes the destination folders of the walk down to the current one; the first is the
    // destination root, made with its parents.
    bool MakePendingLevels() {
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            if (levels_[i].made) continue;
            if (!(i == 0 ? internal::CreateNativeFolderPath(levels_[i].path, FolderAccess::kShared) : MakeLevel(levels_[i].path))) return false;
            levels_[i].made = true;
        }
        return true;
    }

    const Request& request_;
    Reporter& reporter_;
    std::string pattern_;
    std::vector<Level> levels_;
    std::size_t matched_ = 0;
    std::size_t copied_ = 0;
    std::size_t failed_ = 0;
    bool stopped_ = false;
};

int Refuse(Reporter& reporter, const std::string& message) {
    reporter.Error(message);
    reporter.Done(0);
    return kBadCommand;
}

}  // namespace

int Run(const Request& request, Reporter& reporter) {
    // The source: a folder with a name pattern, a folder, or one file (or link).
    const std::size_t separator = files::LastSeparator(request.source);
    std::string sourceFolder = separator == std::string::npos ? std::string(".") : request.source.substr(0, separator + 1);
    std::string pattern = separator == std::string::npos ? request.source : request.source.substr(separator + 1);
    bool oneFile = false;
    if (pattern.empty()) {
        pattern.assign(1, '*');
    } else if (!internal::HasWildcard(pattern)) {
        // A link named as the source is one entry, copied as a link: never walked.
        if (files::KindOf(request.source) == Kind::kFolder) {
            sourceFolder = request.source;
            pattern.assign(1, '*');
        } else {
            oneFile = files::KindOf(request.source) != Kind::kMissing;
        }
    }
    if (!files::IsFolder(sourceFolder) || (!oneFile && !internal::HasWildcard(pattern))) {
        return Refuse(reporter, "File not found - " + pattern);
    }

    // The destination: a folder, a folder with "*.*", or, for one file, the new file's name.
    const std::size_t destinationSeparator = files::LastSeparator(request.destination);
    const std::string destinationName = destinationSeparator == std::string::npos
        ? request.destination : request.destination.substr(destinationSeparator + 1);
    const std::string destinationParent = destinationSeparator == std::string::npos
        ? std::string(".") : request.destination.substr(0, destinationSeparator + 1);
    std::string destinationFolder = request.destination;
    std::string destinationFile;
    if (internal::HasWildcard(destinationName)) {
        if (!internal::MatchesEverything(destinationName)) return Refuse(reporter, "Invalid path - " + request.destination);
        destinationFolder = destinationParent;
    } else if (oneFile && !request.assumeFolder && !destinationName.empty() && !files::IsFolder(request.destination)) {
        destinationFile = request.destination;
        destinationFolder = destinationParent;
    }

    TreeCopy copy(request, reporter, pattern);
    if (oneFile) {
        const std::string target = destinationFile.empty() ? files::Join(destinationFolder, pattern) : destinationFile;
        if (files::SameFile(request.source, target)) return Refuse(reporter, "File cannot be copied onto itself");
        // Only the named file; the folders it goes into are created when missing.
        ClearLastError();
        if (!internal::CreateNativeFolderPath(destinationFolder, FolderAccess::kShared)) {
            copy.Fail("Unable to create directory - " + destinationFolder, destinationFolder);
        } else {
            copy.CopyEntry(request.source, target, files::KindOf(request.source));
        }
        return copy.Finish();
    }

    const std::string from = files::Absolute(sourceFolder);
    const std::string to = files::Absolute(destinationFolder);
    if (IsSameOrBelow(to, from) && (request.subfolders || IsSameOrBelow(from, to))) {
        return Refuse(reporter, IsSameOrBelow(from, to) ? "File cannot be copied onto itself" : "Cannot perform a cyclic copy");
    }
    copy.CopyFolder(sourceFolder, destinationFolder);
    return copy.Finish();
}

}  // namespace platform::xcopy
