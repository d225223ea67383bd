#include "protected_files.h"

#include "copy_commands.h"
#include "copy_verification.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"

namespace moravel {

namespace {

constexpr std::size_t kWildcardLength = 3;  // "*.*"

// The name was free before the copy: whatever a failed copy left there (cut short on a full
// disk, or empty) goes, or the next run would take it for the user's own file and keep it.
void RemoveIncompleteCopy(const std::string& source, const std::string& destination) {
    if (!platform::PathExists(destination) || platform::IsDirectory(destination) ||
        platform::SameFileContent(source, destination)) {
        return;
    }
    platform::SetReadOnly(destination, false);
    platform::Unlink(destination);
}

// Why the copy of `source` to `destination` failed: the first reason the copy gave, else what
// arrived compared with the source, else the copy's exit code.
std::string CopyFailureReason(const platform::Process& copy, int exitCode, const std::string& source,
                              const std::string& destination) {
    for (const platform::CopyFailure& failure : copy.CopyFailures()) {
        if (!failure.reason.empty()) return failure.reason;
    }
    const std::string found = DescribeCopy(source, destination);
    if (!found.empty()) return found;
    return "the copy ended with exit code " + std::to_string(exitCode);
}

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

ProtectedFilesResult InstallProtectedFiles(const std::string& packageFolder, const std::string& targetFolder,
                                           const FailureSink& failed, RunProgress* progress) {
    ProtectedFilesResult result;
    const char sep = platform::PathSeparator();
    const std::string walked = packageFolder + sep + "NoUpdateFiles" + sep;
    std::vector<std::string> list;
    CollectFiles(walked + "*.*", list);  // the whole walk before the first copy

    const std::string base = platform::WithTrailingSeparator(targetFolder);
    const platform::WhileWaiting whileCopying = progress != nullptr ? progress->WhileWaiting() : platform::WhileWaiting{};
    std::size_t done = 0;
    for (const std::string& source : list) {
        if (progress != nullptr) progress->Count(++done, list.size());
        const std::string name = source.substr(walked.size());
        const std::string destination = base + name;
        if (platform::PathExists(destination)) {
            continue;  // what the target holds under that name stays
        }
        // A folder link leading out of the target would carry the copy elsewhere.
        if (!platform::StaysInside(targetFolder, destination)) {
            result.copyFailed = true;
            if (failed) failed(name, "a link leads out of the target folder");
            continue;
        }
        const std::string destinationFolder = destination.substr(0, platform::LastSeparatorPosition(destination));
        platform::Process copy;
        if (!copy.StartSystemCopy(SingleFileCopy(source, destinationFolder))) {
            result.allStarted = false;
            break;
        }
        const int exitCode = copy.Wait(whileCopying);
        if (!CopySucceeded(exitCode) || !platform::SameFileContent(source, destination)) {
            result.copyFailed = true;
            if (failed) failed(name, CopyFailureReason(copy, exitCode, source, destination));
            RemoveIncompleteCopy(source, destination);
        }
    }
    return result;
}

}  // namespace moravel
