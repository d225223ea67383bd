#include "deletion_list.h"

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

bool ApplyDeletionList(const std::string& commandFilePath, const std::string& targetFolder) {
    platform::TextFile file;
    if (!file.OpenForRead(commandFilePath)) {
        return false;
    }
    std::string line;
    while (file.ReadLine(line)) {
        if (IsDeletionBlockStart(line)) {
            DeleteListedFiles(file, targetFolder);
        }
    }
    file.Close();
    return true;
}

void DeleteListedFiles(platform::TextFile& file, const std::string& targetFolder) {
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
        platform::Unlink(base + line);  // missing, read-only, in use or a folder: passed over
    }
}
