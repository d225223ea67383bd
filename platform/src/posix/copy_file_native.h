#pragma once
// The file copy of the Linux backend on paths taken as they are (no backslash turned into '/').
#include <string>

namespace platform {

struct CopyNativeOptions {
    bool keepReadOnly = true;      // the copy is read-only when the source is
    bool followTargetLink = true;  // false: a link at `to` makes the copy fail, nothing is written through it
};

// The bytes and the modification time of `from` over `to`, also when `to` is read-only. False
// when `to` is `from` itself (neither is changed then).
bool CopyNativeFile(const std::string& from, const std::string& to, const CopyNativeOptions& options);

}  // namespace platform
