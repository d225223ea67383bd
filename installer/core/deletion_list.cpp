#include "deletion_list.h"

#include "moravel_texts.h"
#include "platform/encoding.h"

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "relative_path.h"

namespace {

// A keyword line starts with ':'; the keyword may stand anywhere in it, in any case.
bool IsDeletionBlockStart(const std::string& line) {
    const std::string upper = platform::ToUpper(line);
    return !upper.empty() && upper[0] == ':' && platform::FindString(upper, ":DEL_START") != platform::npos;
}

}  // namespace

bool ApplyDeletionList(const std::string& commandFilePath, const std::string& targetFolder,
                       std::vector<std::string>& undeleted) {
    platform::TextFile file;
    if (!file.OpenForRead(commandFilePath)) {
        return false;
    }
    std::string line;
    while (file.ReadLine(line)) {
        if (IsDeletionBlockStart(line)) {
            DeleteListedFiles(file, targetFolder, undeleted);
        }
    }
    file.Close();
    return true;
}

void DeleteListedFiles(platform::TextFile& file, const std::string& targetFolder, std::vector<std::string>& undeleted) {
    const std::string base = platform::WithTrailingSeparator(targetFolder);
    std::string line;
    while (file.ReadLine(line)) {
        // Block lines are not upper-cased: only the end mark written in capitals ends the block.
        if (platform::FindString(line, ":DEL_END") != platform::npos) {
            return;
        }
        // The installer runs with administrator rights: a name must not reach outside the folder.
        if (!IsContainedRelativePath(line)) {
            continue;
        }
        const std::string path = base + line;
        if (!platform::PathExists(path)) {
            continue;  // already gone: nothing failed
        }
        if (!platform::IsLink(path) && platform::IsDirectory(path)) {
            continue;  // folders are never deleted
        }
        // A link is never deleted by name, nor is a file reached through a folder link that
        // leads out of the target folder.
        if (!platform::StaysInside(targetFolder, path) || !platform::Unlink(path)) {
            undeleted.push_back(line);
        }
    }
}

std::string UndeletedFilesMessage(const std::vector<std::string>& undeleted) {
    constexpr std::size_t kMostNames = 20;
    std::string text = kTextUndeletedFiles;
    for (std::size_t i = 0; i < undeleted.size() && i < kMostNames; ++i) {
        text += '\n';
        text += platform::AnsiToUtf8(undeleted[i]);
    }
    if (undeleted.size() > kMostNames) {
        text += "\n…";
    }
    return text;
}
