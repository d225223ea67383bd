/*
 * Picks the message-box title: the caption of the main window's template if that is found and not
 * empty, otherwise the executable's title, or an empty string without an application object.
 */
#include "common/message_caption.h"

#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace ui {

std::string MessageBoxCaption() {
    const CWinApp* app = CWinApp::Current();
    if (app == nullptr) return {};
    if (app->mainWindow != nullptr) {
        const auto& dialogs = ProgramResources().dialogs;
        const auto found = dialogs.find(app->mainWindow->TemplateId());
        if (found != dialogs.end() && !found->second.caption.empty()) return found->second.caption;
    }
    return app->ExecutableTitle();
}

}  // namespace ui
