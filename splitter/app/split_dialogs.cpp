#include "split_dialogs.h"

#include "new_file_list_dlg.h"
#include "ui/common_dialogs.h"

bool SplitDialogs::PickInputFile(std::string& path) { return ui::PickFileToOpen(path); }

void SplitDialogs::ShowFileList(tesslin::CFifo& fileList) {
    CNewFileListDlg dialog;
    dialog.fileList = &fileList;
    dialog.DoModal();
}
