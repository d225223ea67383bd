#pragma once
// Tesslin's main dialog: the five settings in edit boxes; Execute splits the input with them and
// saves them, Cancel leaves everything as it was.
#include <string>

#include "resource.h"
#include "ui/dialog.h"

class CTesslinDlg : public ui::CDialog {
public:
    CTesslinDlg();

    // Bound to the edit boxes; 8-bit texts, as the application holds them.
    std::string textBefore;      // 1000
    std::string textAfter;       // 1002
    std::string endCode;         // 1004
    std::string programAddress;  // 1001
    std::string returnCode;      // 1003
    const int icon = IDR_MAINFRAME;

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;  // Execute
    bool OnSysCommand(unsigned command) override;
    bool OnPaint() override;
};
