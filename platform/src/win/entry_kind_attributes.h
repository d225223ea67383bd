#pragma once
// The kind of a name from its attributes (a reparse point not followed): one mapping for every
// look at a name on Windows.
#include <windows.h>

#include "platform/entry_kind.h"

namespace platform::win {

EntryKind EntryKindOfAttributes(DWORD attributes);

}  // namespace platform::win
