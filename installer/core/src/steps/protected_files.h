#pragma once
// The package's "NoUpdateFiles" folder: files installed only where the target folder lacks them
// (which ones is the plan's matter).
#include <string>

#include "platform/process.h"

namespace moravel {

// Copies the protected file `source` to `destination` (its folder created when missing) and
// checks the copy against its source; a copy that differs is removed, so that the next run does
// not take it for the user's own file. Empty on success, else why it failed: the copy's reason
// where it gives one, else what the check found.
std::string InstallProtectedFile(const std::string& source, const std::string& destination,
                                 const platform::WhileWaiting& whileCopying = {});

}  // namespace moravel
