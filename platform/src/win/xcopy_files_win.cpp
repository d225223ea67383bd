// The copy engine's file services on Windows (tools/xcopy): the layer's own file calls; the
// find loop lists no links of its own, so none are reported.
#include "common/xcopy_files.h"

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"

namespace platform::xcopy::files {

std::size_t LastSeparator(std::string_view path) { return LastSeparatorPosition(path); }

std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : WithTrailingSeparator(folder) + name;
}

std::string Absolute(const std::string& path) { return AbsolutePath(path); }

Kind KindOf(const std::string& path) {
    if (IsDirectory(path)) return Kind::kFolder;
    return PathExists(path) ? Kind::kFile : Kind::kMissing;
}

bool IsFolder(const std::string& path) { return IsDirectory(path); }

bool List(const std::string& folder, std::vector<Entry>& entries) {
    FileFinder finder;
    FindEntry found;
    for (bool more = finder.First(Join(folder, "*"), found); more; more = finder.Next(found)) {
        if (found.name == "." || found.name == "..") continue;
        entries.push_back(Entry{found.name, found.isDirectory ? Kind::kFolder : Kind::kFile});
    }
    return true;
}

bool MakeFolder(const std::string& path, FolderAccess) { return CreateFolder(path); }

bool RemoveFileOrLink(const std::string& path) {
    SetReadOnly(path, false);
    return Unlink(path);
}

bool IsReadOnly(const std::string& path) { return platform::IsReadOnly(path); }

// Names compare without regard to case, as the file system does.
bool SameFile(const std::string& a, const std::string& b) {
    return PathExists(a) && PathExists(b) && ToUpper(AbsolutePath(a)) == ToUpper(AbsolutePath(b));
}

bool CopyFile(const std::string& from, const std::string& to) {
    return CopyOneFile(from, to) && SetReadOnly(to, false);
}

bool CopyLink(const std::string& /*from*/, const std::string& /*to*/) { return false; }

}  // namespace platform::xcopy::files
