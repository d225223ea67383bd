#include "deletion_list.h"

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/system_error.h"
#include "relative_path.h"

namespace moravel {

void ApplyDeletionList(const CommandFile& file, const std::string& targetFolder, std::vector<std::string>& undeleted,
                       const FailureSink& failed, RunProgress* progress) {
    std::size_t total = 0;
    for (const std::vector<std::string>& block : file.deletionBlocks) total += block.size();
    std::size_t done = 0;
    for (const std::vector<std::string>& block : file.deletionBlocks) {
        for (const std::string& line : block) {
            if (progress != nullptr) progress->Count(++done, total);
            DeleteListedFile(line, targetFolder, undeleted, failed);
        }
    }
}

bool ApplyDeletionList(const std::string& commandFilePath, const std::string& targetFolder,
                       std::vector<std::string>& undeleted, const FailureSink& failed, RunProgress* progress) {
    CommandFile file;
    if (!ReadCommandFile(commandFilePath, file, kDeletionReader)) {
        return false;
    }
    ApplyDeletionList(file, targetFolder, undeleted, failed, progress);
    return true;
}

void DeleteListedFile(const std::string& line, const std::string& targetFolder, std::vector<std::string>& undeleted,
                      const FailureSink& failed) {
    // The installer runs with administrator rights: a name must not reach outside the folder.
    if (!IsContainedRelativePath(line)) {
        return;
    }
    const std::string path = platform::WithTrailingSeparator(targetFolder) + line;
    if (!platform::PathExists(path)) {
        return;  // already gone: nothing failed
    }
    if (!platform::IsLink(path) && platform::IsDirectory(path)) {
        return;  // folders are never deleted
    }
    // A link is never deleted by name, nor is a file reached through a folder link that leads
    // out of the target folder.
    std::string reason;
    if (!platform::StaysInside(targetFolder, path)) {
        reason = "a link";
    } else {
        platform::ClearLastError();
        if (platform::Unlink(path)) return;
        reason = SystemReason("not deleted");
    }
    undeleted.push_back(line);
    if (failed) failed(line, reason);
}

}  // namespace moravel
