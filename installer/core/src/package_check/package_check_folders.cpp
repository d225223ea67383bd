// The folder checks of the package check: "files", "NoUpdateFiles", and the command file's names
// measured against them.
#include <string>
#include <vector>

#include "package_check_parts.h"
#include "package_tree.h"
#include "platform/entry_kind.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "relative_path.h"

namespace moravel::check_detail {
namespace {

// Checks a package's two folders on disk and appends what is wrong with them to the caller's
// findings. Each folder is first walked into a list of entries, and those lists later feed the
// room check and the checks of single entries. In between, the names read from the command file
// are looked up on disk by path rather than in the lists. Findings about such a name carry its
// line number, while findings about an entry carry its place in the package, so the names must
// have been collected from the command file before this runs.
constexpr char kFilesFolder[] = "files";
constexpr char kProtectedFolder[] = "NoUpdateFiles";

// Puts in one separator unconditionally, so the folder is passed without a trailing one.
std::string Join(const std::string& folder, const std::string& name) {
    return folder + platform::PathSeparator() + name;
}

CheckFinding FolderFinding(const std::string& place, FindingSeverity severity, std::string text) {
    CheckFinding finding;
    finding.place = place;
    finding.severity = severity;
    finding.text = std::move(text);
    return finding;
}

// '?' cannot stand in a Windows name: the system put it for a character its code page lacks.
bool NameHeld(const std::string& relative) {
    return CodePageHolds(relative) && relative.find('?') == std::string::npos;
}

constexpr char kNameNotHeld[] = "the system's code page cannot hold this name, so the run cannot copy it";

// A link or a special file where the package should hold files and folders; nothing for those.
void CheckKind(const std::string& packageFolder, const std::string& path, const std::string& place,
               platform::EntryKind kind, std::vector<CheckFinding>& findings) {
    switch (kind) {
        case platform::EntryKind::Link: {
            const std::string destination = platform::LinkDestination(path);
            // With no readable destination the text simply closes up, as in "a link, which leads
            // nowhere".
            const std::string shown = destination.empty() ? std::string() : " to " + Quoted(destination);
            // What the copy makes of a link differs between the systems; where it leads does not.
            platform::FileStamp reached;
            // Only success matters here; the stamp itself is not used. Asking this first gives a
            // dangling link its own message, before the question of whether its target lies inside
            // the package.
            if (!platform::GetFileStamp(path, reached)) {
                findings.push_back(FolderFinding(place, FindingSeverity::Error, "a link" + shown + ", which leads nowhere"));
            } else if (!platform::FolderStaysInside(packageFolder, path)) {
                findings.push_back(
                    FolderFinding(place, FindingSeverity::Error, "a link" + shown + ", which leads out of the package"));
            } else {
                findings.push_back(FolderFinding(place, FindingSeverity::Warning, "a link" + shown + ", inside the package"));
            }
            return;
        }
        case platform::EntryKind::Fifo:
            findings.push_back(FolderFinding(place, FindingSeverity::Error,
                                             "a FIFO (named pipe), not a file: the run cannot copy it"));
            return;
        case platform::EntryKind::Device:
            findings.push_back(
                FolderFinding(place, FindingSeverity::Error, "a device, not a file: the run cannot copy it"));
            return;
        case platform::EntryKind::Socket:
            findings.push_back(
                FolderFinding(place, FindingSeverity::Error, "a socket, not a file: the run cannot copy it"));
            return;
        case platform::EntryKind::Missing:  // listed by its folder, yet nothing answers to the name
            findings.push_back(FolderFinding(place, FindingSeverity::Error,
                                             "the folder lists this name, but the file layer cannot reach it: the run "
                                             "cannot copy it"));
            return;
        // Ordinary entries give no finding. They are listed instead of left to a default, so that
        // a compiler can warn when a new kind is added and not handled here.
        case platform::EntryKind::File:
        case platform::EntryKind::Folder:
            return;
    }
}

}  // namespace

// Quoted puts one mark at each end, and the substr takes off just those two characters. The place
// therefore shows a name in the same form as the quoted names in the finding texts, only without
// the marks.
std::string Place(const std::string& top, const std::string& relative) {
    const std::string quoted = Quoted(relative);
    return Join(top, quoted.substr(1, quoted.size() - 2));
}

void CheckPackageFolders(const std::string& packageFolder, const CommandFileNames& names,
                         std::vector<CheckFinding>& findings) {
    const std::string files = Join(packageFolder, kFilesFolder);
    const std::string protectedFiles = Join(packageFolder, kProtectedFolder);

    // The two folders themselves may be links too: told, and not entered.
    std::vector<PackageEntry> brought;
    // A link is told apart from the folder it may lead to, which is what keeps the walk from
    // following it. Unless this is a real folder, the list stays empty and the later loop over it
    // does nothing.
    const platform::EntryKind filesKind = platform::EntryKindOf(files);
    if (filesKind == platform::EntryKind::Folder) {
        brought = WalkPackageTree(files);
    } else if (filesKind == platform::EntryKind::Link) {
        CheckKind(packageFolder, files, kFilesFolder, filesKind, findings);
    } else {
        // Also reached when something other than a folder or link, such as a plain file, bears the
        // name.
        findings.push_back(FolderFinding(kFilesFolder, FindingSeverity::Error,
                                         "the package has no files folder, so the run copies nothing"));
    }
    std::vector<PackageEntry> protectedEntries;
    const platform::EntryKind protectedKind = platform::EntryKindOf(protectedFiles);
    if (protectedKind == platform::EntryKind::Folder) {
        protectedEntries = WalkPackageTree(protectedFiles);
    } else if (protectedKind != platform::EntryKind::Missing) {  // the folder is optional
        CheckKind(packageFolder, protectedFiles, kProtectedFolder, protectedKind, findings);
    }

    // The command file's names, in line order.
    if (const NamedLine* checkFile = names.checkFile) {
        // An empty name, one that leaves the target folder and one the code page cannot hold
        // already have a finding from the line checks, so they are passed over here. The file may
        // come from either folder; only its absence from both is told.
        const std::string& name = checkFile->name;
        if (!name.empty() && IsContainedRelativePath(name) && CodePageHolds(name) &&
            !platform::PathExists(Join(files, name)) && !platform::PathExists(Join(protectedFiles, name))) {
            AddFinding(findings, checkFile->line, FindingSeverity::Warning,
                       "the package does not bring the check file " + Quoted(name) +
                           ": a folder installed from it alone lacks the file and is refused");
        }
    }
    for (const NamedLine& folder : names.emptiedFolders) {
        if (IsContainedRelativePath(folder.name) && CodePageHolds(folder.name) &&
            !platform::IsDirectory(Join(files, folder.name))) {
            AddFinding(findings, folder.line, FindingSeverity::Warning,
                       "the files folder has no folder " + Quoted(folder.name) + ", so nothing is emptied");
        }
    }
    for (const NamedLine& file : names.deletedFiles) {
        const std::string path = Join(files, file.name);
        // A folder of this name gives no finding; the warning is for something the copy brings and
        // the deletion then removes.
        if (IsContainedRelativePath(file.name) && CodePageHolds(file.name) && platform::PathExists(path) &&
            !platform::IsDirectory(path)) {
            AddFinding(findings, file.line, FindingSeverity::Warning,
                       "the files folder brings " + Quoted(file.name) + ", and the run deletes it after the copy");
        }
    }

    CheckInstallFolderRoom(kFilesFolder, brought, findings);
    CheckInstallFolderRoom(kProtectedFolder, protectedEntries, findings);
    // The folders' own names.
    for (const PackageEntry& entry : brought) {
        const std::string place = Place(kFilesFolder, entry.relative);
        // Tests the entry's own name and not its relative path: a folder "b?d" holding ten
        // well-named files gives one finding, not eleven.
        if (!NameHeld(entry.name)) {  // reported once, where the name stands
            findings.push_back(FolderFinding(place, FindingSeverity::Error, kNameNotHeld));
        }
        // Runs whatever the name test said, so one entry can get a finding for its name and
        // another for its kind.
        CheckKind(packageFolder, Join(files, entry.relative), place, entry.kind, findings);
    }
    for (const PackageEntry& entry : protectedEntries) {
        const std::string place = Place(kProtectedFolder, entry.relative);
        CheckKind(packageFolder, Join(protectedFiles, entry.relative), place, entry.kind, findings);
        if (!NameHeld(entry.name)) {  // reported once, where the name stands
            findings.push_back(FolderFinding(place, FindingSeverity::Error, kNameNotHeld));
        } else if (entry.kind != platform::EntryKind::Folder && platform::PathExists(Join(files, entry.relative))) {
            // Folders are exempt because both trees may share them: "data" in both is fine, but
            // "data/a.ini" in both is an error. A name that failed the test above is not looked
            // up, so it gets no clash finding.
            findings.push_back(FolderFinding(place, FindingSeverity::Error,
                                             "the files folder brings this name too: the copy overwrites the target's "
                                             "file before the protected files are installed"));
        }
    }
}

}  // namespace moravel::check_detail
