#pragma once
// Whether a file or folder that a program wrote for itself is still only its user's to change.
#include <string>

namespace platform {

// The name itself (a link is not followed): on Linux owned by the user the program runs as, no
// link, and writable by nobody else (no group or other write bit). Windows: true for an existing
// name that is no link or junction (the folder's access list decides who may write there).
bool OnlyThisUserMayChange(const std::string& path);

// Takes the write bits of group and others away (Linux); nothing to do on Windows. True when the
// name exists afterwards with only its owner able to write it.
bool KeepToThisUser(const std::string& path);

}  // namespace platform
