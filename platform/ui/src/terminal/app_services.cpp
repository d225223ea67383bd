// Application-wide services that only Windows has: a terminal program needs neither.
#include "ui/app.h"

namespace ui {

void InitCommonControls() {}

void RegisterForRestart() {}

}  // namespace ui
