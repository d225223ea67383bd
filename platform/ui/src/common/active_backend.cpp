// Which backend runs the dialogs: the script backend when DIALOG_SCRIPT names a script, else the
// platform's own.
#include <cstdlib>
#include <memory>
#include <string>

#include "common/window_backend.h"

namespace ui {
namespace {

std::unique_ptr<DialogBackend>& Slot() {
    static std::unique_ptr<DialogBackend> backend;
    return backend;
}

}  // namespace

DialogBackend& ActiveBackend() {
    auto& backend = Slot();
    if (!backend) {
        const char* script = std::getenv("DIALOG_SCRIPT");
        if (script != nullptr && *script != '\0') {
            backend.reset(CreateScriptBackend(script));
        } else {
            backend.reset(CreateNativeBackend());
        }
    }
    return *backend;
}

void SetActiveBackend(std::unique_ptr<DialogBackend> backend) { Slot() = std::move(backend); }

}  // namespace ui
