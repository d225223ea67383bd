// The dialog backend of Linux: every dialog, message box and picker drawn in the terminal.
#include <cstdio>

#include "common/message_caption.h"
#include "common/window_backend.h"
#include "terminal/dialog_window.h"
#include "terminal/message_box.h"
#include "terminal/path_browser.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace ui {

namespace {

class TerminalBackend final : public DialogBackend {
public:
    // Looks the template up by the dialog's id and returns the code of the modal run; an unknown
    // id gives -1 before any window is made.
    int RunModal(CDialog& dialog) override {
        const auto& dialogs = ProgramResources().dialogs;
        const auto found = dialogs.find(dialog.TemplateId());
        if (found == dialogs.end()) {
            std::fprintf(stderr, "dialog: no dialog template %d in the program's resources\n", dialog.TemplateId());
            return -1;
        }
        // The window lives only for this call, so each run of a dialog starts with a new one.
        terminal::DialogWindow window(dialog, found->second);
        return window.RunModal();
    }

    void ShowMessage(std::string_view utf8Text, MessageIcon icon) override {
        terminal::RunMessageBox(MessageBoxCaption(), utf8Text, icon);
    }

    // Without a terminal the text goes to stderr and the answer is false, so a caller's retry loop
    // ends.
    bool AskRetryOrCancel(std::string_view utf8Text) override {
        return terminal::RunRetryCancelBox(MessageBoxCaption(), utf8Text);
    }

    bool PickFolder(std::string_view utf8Title, std::string& ansiPath) override {
        return terminal::RunPathBrowser(terminal::BrowseFor::Folder, utf8Title, ansiPath);
    }

    // The path browser gets an empty title here; the path carries the initial folder in and the
    // chosen file out.
    bool PickFileToOpen(std::string& ansiPath) override {
        return terminal::RunPathBrowser(terminal::BrowseFor::File, {}, ansiPath);
    }
};

}  // namespace

// Each call allocates a new backend, which nothing here deletes.
DialogBackend* CreateNativeBackend() { return new TerminalBackend(); }

}  // namespace ui
