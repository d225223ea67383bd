#pragma once
#include "ui/dialog.h"

// The About box, reached from the main dialog's system menu.
class CAboutDlg : public ui::CDialog {
public:
    CAboutDlg();
};
