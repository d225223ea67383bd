#pragma once
// The list of the program files a split run created, sorted by the list box.
#include "tesslin/fifo.h"
#include "ui/dialog.h"

class CNewFileListDlg : public ui::CDialog {
public:
    CNewFileListDlg();

    // The run's list; the dialog takes the paths out and frees them, the list stays the run's.
    tesslin::CFifo* fileList = nullptr;

    bool OnInitDialog() override;
};
