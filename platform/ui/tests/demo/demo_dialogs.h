#pragma once
// The framework demo's dialogs: every hook and service of the class library in one place, for the
// end-to-end tests of each backend.
#include <string>

#include "ui/dialog.h"

class CDemoDlg : public ui::CDialog {
public:
    CDemoDlg();

    // Bound to the edit controls; 8-bit, like the programs' members.
    std::string name;
    std::string memo;
    std::string folder;

    bool OnInitDialog() override;
    void OnClicked(int controlId) override;
    bool OnSysCommand(unsigned command) override;
    bool OnPaint() override;
    void DoDataExchange(ui::DataExchange& dx) override;
};

// A sorted list box filled in OnInitDialog.
class CDemoListDlg : public ui::CDialog {
public:
    CDemoListDlg();
    bool OnInitDialog() override;
};

class CDemoAboutDlg : public ui::CDialog {
public:
    CDemoAboutDlg();
};
