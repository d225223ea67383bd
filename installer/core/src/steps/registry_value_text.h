#pragma once
// A registry value as the preview, the journal and the undo text show it.
#include <string>

#include "platform/registry.h"

namespace moravel {

// A string value (REG_SZ) as its text up to its first NUL (active code page); a DWORD as
// "dword:0000002a"; anything else as its type and bytes in the export file's spelling:
// "hex:01,02" (binary), "hex(2):..." (expandable string), "hex(7):..." and so on.
std::string RegistryValueText(const platform::RegistryValue& value);

}  // namespace moravel
