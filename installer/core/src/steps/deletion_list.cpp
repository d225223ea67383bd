#include "deletion_list.h"

#include "action_failures.h"
#include "platform/file_system.h"
#include "platform/system_error.h"

namespace moravel {

std::string DeletePlannedFile(const std::string& path) {
    platform::ClearLastError();
    if (platform::Unlink(path) || !platform::PathExists(path)) return {};
    return SystemReason("not deleted");
}

}  // namespace moravel
