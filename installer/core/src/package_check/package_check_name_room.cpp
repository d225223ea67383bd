// The room a package's names leave for the install folder: the copy program and the ANSI calls
// of Windows take paths of 259 characters at most, install folder and separator included.
#include <string>
#include <vector>

#include "package_check_parts.h"

namespace moravel::check_detail {

namespace {

constexpr std::size_t kLongestPath = 259;
constexpr std::size_t kLeastFolderRoom = 60;  // what an install folder plausibly takes

}  // namespace

void CheckInstallFolderRoom(const std::string& top, const std::vector<PackageEntry>& entries,
                            std::vector<CheckFinding>& findings) {
    const PackageEntry* longest = nullptr;
    std::size_t tight = 0;  // names that leave less than the least room
    for (const PackageEntry& entry : entries) {
        if (entry.relative.size() + 1 + kLeastFolderRoom > kLongestPath) ++tight;
        if (longest == nullptr || entry.relative.size() > longest->relative.size()) longest = &entry;
    }
    if (tight == 0) return;
    const std::size_t length = longest->relative.size();
    const std::size_t room = length + 1 < kLongestPath ? kLongestPath - 1 - length : 0;
    std::string text = "the name has " + std::to_string(length) + " characters: it leaves " + std::to_string(room) +
                       " for the install folder (fewer than " + std::to_string(kLeastFolderRoom) +
                       "); below a longer folder the path passes the " + std::to_string(kLongestPath) +
                       " characters Windows takes and the run is refused";
    if (tight > 1) text += " (" + std::to_string(tight) + " names leave fewer than " + std::to_string(kLeastFolderRoom) + ")";
    CheckFinding finding;
    finding.place = Place(top, longest->relative);
    finding.severity = FindingSeverity::Warning;
    finding.text = std::move(text);
    findings.push_back(std::move(finding));
}

}  // namespace moravel::check_detail
