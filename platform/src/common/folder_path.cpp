// Making a folder with its missing parents, over the native-path services the copy engine uses.
// The folder itself is tried first: in the usual case its parent exists and one call does it.
#include "common/native_folder_path.h"
#include "common/xcopy_files.h"
#include "platform/path.h"

namespace platform {
namespace internal {

bool CreateNativeFolderPath(const std::string& folder, FolderAccess access) {
    std::string path = folder;
    while (path.size() > 1 && xcopy::files::LastSeparator(path) == path.size() - 1) path.pop_back();
    if (path.empty() || xcopy::files::IsFolder(path) || xcopy::files::MakeFolder(path, access)) return true;
    const std::size_t separator = xcopy::files::LastSeparator(path);
    if (separator == std::string::npos || separator == 0) return false;
    const std::string parent = path.substr(0, separator);
    if (parent.size() == 2 && parent[1] == ':') return false;  // a drive that is not there
    return CreateNativeFolderPath(parent, access) && xcopy::files::MakeFolder(path, access);
}

}  // namespace internal

bool CreateFolderPath(const std::string& folder, FolderAccess access) {
    return !folder.empty() && internal::CreateNativeFolderPath(NativePath(folder), access);
}

}  // namespace platform
