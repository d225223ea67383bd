#pragma once
// The ":DEL_START" ... ":DEL_END" blocks of the command file: files of the previous release that
// the upgrade run deletes from the target folder (which names, and which are passed over, is the
// plan's matter).
#include <string>

#include "platform/file_in_use.h"

namespace moravel {

// Deletes the planned file `path`, again while another program holds it for a moment (`note`
// hears of each retry). Empty when it is gone (or was gone already), else the system's reason it
// stayed.
std::string DeletePlannedFile(const std::string& path, const platform::RetryNote& note = {});

}  // namespace moravel
