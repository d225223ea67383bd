#include "moravel_app.h"

#include "moravel_dlg.h"

CMoravelApp theApp;

bool CMoravelApp::InitInstance() {
    ui::CWinApp::InitInstance();
    CMoravelDlg dialog;
    mainWindow = &dialog;
    dialog.DoModal();
    mainWindow = nullptr;
    return false;  // no message loop of our own: the program ends with the dialog
}

bool CMoravelApp::PreTranslateKeyDown(int virtualKey) {
    if (auto* dialog = dynamic_cast<CMoravelDlg*>(mainWindow)) {
        if (dialog->FilterKey(virtualKey)) {
            return true;
        }
    }
    return ui::CWinApp::PreTranslateKeyDown(virtualKey);
}
