#include "protected_files.h"

#include "copy_commands.h"
#include "module_folder.h"
#include "moravel_dlg.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"

namespace {

constexpr std::size_t kWildcardLength = 3;  // "*.*"

}  // namespace

void CollectFiles(std::string pattern, std::vector<std::string>& list) {
    platform::FileFinder finder;
    platform::FindEntry entry;
    if (!finder.First(pattern, entry)) {
        return;
    }
    const std::string folder = pattern.substr(0, pattern.size() - kWildcardLength);
    do {
        if (entry.isDirectory) {
            if (entry.name != "." && entry.name != "..") {
                CollectFiles(folder + entry.name + platform::PathSeparator() + "*.*", list);
            }
        } else {
            list.push_back(folder + entry.name);
        }
    } while (finder.Next(entry));
    finder.Close();
}

ProtectedFilesResult InstallProtectedFiles(const std::string& packageFolder, const std::string& targetFolder) {
    ProtectedFilesResult result;
    const char sep = platform::PathSeparator();
    const std::string walked = packageFolder + sep + "NoUpdateFiles" + sep;
    std::vector<std::string> list;
    CollectFiles(walked + "*.*", list);  // the whole walk before the first copy

    const std::string base = platform::WithTrailingSeparator(targetFolder);
    for (const std::string& source : list) {
        const std::string destination = base + source.substr(walked.size());
        if (platform::PathExists(destination)) {
            continue;  // what the target holds under that name stays
        }
        const std::string destinationFolder = destination.substr(0, platform::LastSeparatorPosition(destination));
        platform::Process copy;
        if (!copy.StartSystemCopy(SingleFileCopy(source, destinationFolder))) {
            result.allStarted = false;
            break;
        }
        if (!CopySucceeded(copy.Wait())) {
            result.copyFailed = true;
        }
    }
    return result;
}

bool CMoravelDlg::InstallNoUpdateFiles() {
    const ProtectedFilesResult result = InstallProtectedFiles(ModuleFolder(), targetFolder);
    if (result.copyFailed) {
        copyFailed = true;
    }
    return result.allStarted;
}
