#pragma once
// The trees of a package ("files", "NoUpdateFiles") as the package check and the seal read them:
// every entry with its kind, only real folders entered.
#include <string>
#include <vector>

#include "platform/entry_kind.h"

namespace moravel {

struct PackageEntry {
    std::string relative;  // below the walked folder, platform separators
    std::string name;      // its last component
    platform::EntryKind kind = platform::EntryKind::File;
};

// Every entry below `folder`, depth first (a folder before what it holds). A link is listed and
// never followed: it may lead back up the tree or out of the package, to the system's root.
std::vector<PackageEntry> WalkPackageTree(const std::string& folder);

}  // namespace moravel
