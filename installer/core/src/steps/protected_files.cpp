#include "protected_files.h"

#include "copy_commands.h"
#include "copy_verification.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"

namespace moravel {

namespace {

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

std::string InstallProtectedFile(const std::string& source, const std::string& destination,
                                 const platform::WhileWaiting& whileCopying) {
    const std::string destinationFolder = destination.substr(0, platform::LastSeparatorPosition(destination));
    platform::Process copy;
    if (!copy.StartSystemCopy(SingleFileCopy(source, destinationFolder))) return "the copy could not be started";
    const int exitCode = copy.Wait(whileCopying);
    // A link is installed as a link: there are no bytes of its own to compare.
    if (CopySucceeded(exitCode) && (platform::IsLink(source) ? platform::IsLink(destination)
                                                              : platform::SameFileContent(source, destination))) {
        return {};
    }
    const std::string reason = CopyFailureReason(copy, exitCode, source, destination);
    RemoveIncompleteCopy(source, destination);
    return reason;
}

}  // namespace moravel
