#include "deletion_list.h"

#include "action_failures.h"
#include "platform/file_system.h"
#include "platform/system_error.h"

namespace moravel {

std::string DeletePlannedFile(const std::string& path, const platform::RetryNote& note) {
    platform::ClearLastError();
    if (platform::UnlinkRetrying(path, note) || !platform::PathExists(path)) return {};
    return SystemReason("not deleted");
}

}  // namespace moravel
