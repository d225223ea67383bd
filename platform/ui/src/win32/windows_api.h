#pragma once
// <windows.h> for the backend's sources. ui/dialog.h comes first: windows.h defines IDOK and
// IDCANCEL as macros, which would break its constants if it came later.
#include "ui/dialog.h"

#include <windows.h>
