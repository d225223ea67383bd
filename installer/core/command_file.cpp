#include "command_file.h"

#include "module_folder.h"
#include "moravel_dlg.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "relative_path.h"

namespace {

// Reads the empty-folder block up to its end line (only found in upper case, since block lines
// are taken as read) and clears each named subfolder of the files folder before the next line.
// Returns the number of names passed over because of a link.
int ClearEmptyFolderBlock(platform::TextFile& file, const std::string& filesFolder) {
    int skipped = 0;
    std::string line;
    while (file.ReadLine(line)) {
        if (platform::FindString(line, ":EMPTY_DIR_LIST_END") != platform::npos) {
            break;
        }
        // A name that leaves the files folder, or none at all, is passed over without a word.
        if (IsContainedRelativePath(line)) {
            skipped += ClearPackageFolder(filesFolder + line, filesFolder);
        }
    }
    return skipped;
}

}  // namespace

std::string CommandFilePath(const std::string& packageFolder) {
    return packageFolder + platform::PathSeparator() + kCommandFileName;
}

bool LineHasKeyword(std::string_view upperLine, std::string_view keyword) {
    return !upperLine.empty() && upperLine[0] == ':' && platform::FindString(upperLine, keyword) != platform::npos;
}

int ClearPackageFolder(const std::string& folder, const std::string& filesFolder) {
    // A folder reached through a link that leads out of the files folder would have files
    // deleted elsewhere.
    if (!platform::FolderStaysInside(filesFolder, folder)) {
        return platform::PathExists(folder) ? 1 : 0;
    }
    const std::string prefix = folder + platform::PathSeparator();
    platform::FileFinder finder;
    platform::FindEntry entry;
    if (!finder.First(prefix + "*.*", entry)) {
        return 0;
    }
    int skipped = 0;
    do {
        if (entry.isDirectory) {
            continue;
        }
        if (platform::IsLink(prefix + entry.name)) {
            ++skipped;  // never deleted by name
        } else {
            platform::Unlink(prefix + entry.name);
        }
    } while (finder.Next(entry));
    finder.Close();
    return skipped;
}

bool CMoravelDlg::ReadCommandFile() { return ReadCommandFileFrom(ModuleFolder()); }

bool CMoravelDlg::ReadCommandFileFrom(const std::string& packageFolder) {
    win32Package = false;
    x64Package = false;
    endMessageOff = false;
    installKeyPath.clear();
    checkFile.clear();

    platform::TextFile file;
    if (!file.OpenForRead(CommandFilePath(packageFolder))) {
        return false;
    }
    const char sep = platform::PathSeparator();
    const std::string filesFolder = packageFolder + sep + "files" + sep;
    std::string line;
    while (file.ReadLine(line)) {
        platform::MakeUpper(line);
        if (line.empty() || line[0] != ':') {
            continue;
        }
        // The first keyword of this order that the line contains decides.
        if (LineHasKeyword(line, ":WIN32")) {
            win32Package = true;
        } else if (LineHasKeyword(line, ":X64")) {
            x64Package = true;
        } else if (LineHasKeyword(line, ":END_MESSAGE_OFF")) {
            endMessageOff = true;
        } else if (LineHasKeyword(line, ":DIR")) {
            file.ReadLine(installKeyPath);  // empty at the end of the file
        } else if (LineHasKeyword(line, ":CHECK_FILE")) {
            file.ReadLine(checkFile);
        } else if (LineHasKeyword(line, ":VELM_TOOLBAR")) {
            toolbarUpdate = true;
        } else if (LineHasKeyword(line, ":EMPTY_DIR_LIST_START")) {
            otherFailures += ClearEmptyFolderBlock(file, filesFolder);
        }
    }
    file.Close();
    return true;
}
