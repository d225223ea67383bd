#pragma once
// A dialog template of the executable, copied without WS_VISIBLE: a modal dialog is shown once its
// initialisation has run, and never when it ended there.
#include <vector>

#include "win32/windows_api.h"

namespace ui::win32 {

struct DialogResource {
    std::vector<DWORD> bytes;  // DLGTEMPLATE or DLGTEMPLATEEX, DWORD-aligned, WS_VISIBLE taken out
};

// False when the executable has no dialog `templateId`.
bool LoadDialogResource(int templateId, DialogResource& out);

}  // namespace ui::win32
