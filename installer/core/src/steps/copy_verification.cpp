#include "copy_verification.h"

#include <cstdint>

#include "platform/file_system.h"
#include "platform/path.h"

namespace moravel {

namespace {

std::string SizeDetail(std::uint64_t got, std::uint64_t want) {
    return std::to_string(got) + " bytes, expected " + std::to_string(want);
}

// Everything below a package folder whose copy is not a folder in the target is missing there.
void AddMissingBelow(const std::string& source, const std::string& relative, std::vector<CopyDifference>& differences) {
    const char sep = platform::PathSeparator();
    for (const platform::FindEntry& entry : platform::FolderEntries(source)) {
        differences.push_back({relative + entry.name, "missing", {}});
        if (entry.isDirectory && !platform::IsLink(source + entry.name)) {
            AddMissingBelow(source + entry.name + sep, relative + entry.name + sep, differences);
        }
    }
}

void VerifyFolder(const std::string& source, const std::string& target, const std::string& relative,
                  std::vector<CopyDifference>& differences) {
    const char sep = platform::PathSeparator();
    for (const platform::FindEntry& entry : platform::FolderEntries(source)) {
        const std::string from = source + entry.name;
        const std::string to = target + entry.name;
        const std::string name = relative + entry.name;
        if (platform::IsLink(from)) {
            if (!platform::IsLink(to) && !platform::PathExists(to)) differences.push_back({name, "missing", {}});
            continue;
        }
        platform::FileStamp want;
        platform::FileStamp got;
        if (!platform::GetFileStamp(from, want)) continue;  // gone from the package: nothing to compare
        const bool found = platform::GetFileStamp(to, got);
        if (want.isDirectory && !(found && got.isDirectory)) {
            differences.push_back({name, found ? "not a folder" : "missing", {}});
            AddMissingBelow(from + sep, name + sep, differences);
        } else if (want.isDirectory) {
            VerifyFolder(from + sep, to + sep, name + sep, differences);
        } else if (!found) {
            differences.push_back({name, "missing", {}});
        } else if (got.isDirectory) {
            differences.push_back({name, "not a file", {}});
        } else if (want.size != got.size) {
            differences.push_back({name, "size", SizeDetail(got.size, want.size)});
        } else if (want.modified != got.modified && !platform::SameFileContent(from, to)) {
            differences.push_back({name, "content", {}});
        }
    }
}

}  // namespace

std::string DifferenceText(const CopyDifference& difference) {
    std::string text = difference.reason + " after the copy";
    if (!difference.detail.empty()) text += " (" + difference.detail + ")";
    return text;
}

std::string DescribeCopy(const std::string& source, const std::string& copy) {
    platform::FileStamp want;
    platform::FileStamp got;
    if (!platform::GetFileStamp(source, want)) return {};  // nothing to compare with
    if (!platform::GetFileStamp(copy, got)) return DifferenceText({{}, "missing", {}});
    if (got.isDirectory) return DifferenceText({{}, "not a file", {}});
    if (got.size != want.size) return DifferenceText({{}, "size", SizeDetail(got.size, want.size)});
    if (!platform::SameFileContent(source, copy)) return DifferenceText({{}, "content", {}});
    return {};
}

std::vector<CopyDifference> VerifyCopy(const std::string& filesFolder, const std::string& targetFolder) {
    std::vector<CopyDifference> differences;
    VerifyFolder(platform::WithTrailingSeparator(filesFolder), platform::WithTrailingSeparator(targetFolder), "",
                 differences);
    return differences;
}

}  // namespace moravel
