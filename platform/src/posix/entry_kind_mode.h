#pragma once
// The kind of a name from its lstat mode: one mapping for every look at a name on Linux.
#include <sys/stat.h>

#include "platform/entry_kind.h"

namespace platform::posix {

EntryKind EntryKindOfMode(mode_t mode);

}  // namespace platform::posix
