// Message boxes and pickers appear through the backend in use.
#include "ui/common_dialogs.h"

#include "common/window_backend.h"

namespace ui {

void ShowMessage(std::string_view utf8Text, MessageIcon icon) { ActiveBackend().ShowMessage(utf8Text, icon); }

bool AskRetryOrCancel(std::string_view utf8Text) { return ActiveBackend().AskRetryOrCancel(utf8Text); }

bool PickFolder(std::string_view utf8Title, std::string& ansiPath) {
    return ActiveBackend().PickFolder(utf8Title, ansiPath);
}

bool PickFileToOpen(std::string& ansiPath) { return ActiveBackend().PickFileToOpen(ansiPath); }

}  // namespace ui
