// The framework demo's application: the main dialog, then a message with what it ended with.
#include "demo_dialogs.h"
#include "platform/encoding.h"
#include "ui/app.h"
#include "ui/common_dialogs.h"

namespace {

class CDemoApp : public ui::CWinApp {
public:
    bool InitInstance() override {
        CDemoDlg dialog;
        dialog.name = CommandLine();
        mainWindow = &dialog;
        const int result = dialog.DoModal();
        mainWindow = nullptr;
        if (result == ui::IDOK) {
            ui::ShowMessage("名前=" + platform::AnsiToUtf8(dialog.name) + "\nメモ=" + platform::AnsiToUtf8(dialog.memo) +
                            "\nフォルダ=" + platform::AnsiToUtf8(dialog.folder));
        }
        return false;
    }

    // The key X never reaches the dialogs.
    bool PreTranslateKeyDown(int virtualKey) override { return virtualKey == 'X'; }
};

CDemoApp theApp;

}  // namespace
