#pragma once
// CreateFolderPath on the operating system's own paths (on Linux a backslash is part of a name),
// for the layer's code that holds such paths: the copy engine and the Linux backend.
#include <string>

#include "platform/folder_tree.h"

namespace platform::internal {

// `folder` and every missing level above it; true when it is a folder afterwards and also for an
// empty name (nothing to make).
bool CreateNativeFolderPath(const std::string& folder, FolderAccess access);

}  // namespace platform::internal
