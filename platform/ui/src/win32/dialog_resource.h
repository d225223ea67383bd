#pragma once
// A dialog template of the executable, copied so its start-up visibility can be decided by us.
#include <vector>

#include "win32/windows_api.h"

namespace ui::win32 {

struct DialogResource {
    std::vector<DWORD> bytes;  // DLGTEMPLATE or DLGTEMPLATEEX, DWORD-aligned, WS_VISIBLE taken out
    bool visible = false;      // the template asked to be shown
};

// False when the executable has no dialog `templateId`.
bool LoadDialogResource(int templateId, DialogResource& out);

}  // namespace ui::win32
