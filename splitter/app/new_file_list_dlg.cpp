#include "new_file_list_dlg.h"

#include "platform/encoding.h"
#include "resource.h"
#include "tesslin/split_programs.h"

CNewFileListDlg::CNewFileListDlg() : CDialog(IDD_NEW_FILE_LIST) {}

bool CNewFileListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (fileList != nullptr) {
        while (void* text = fileList->Pop()) {
            AddListString(IDC_NEW_FILE_LIST, platform::AnsiToUtf8(static_cast<const char*>(text)));
            tesslin::FreePathText(text);
        }
    }
    return true;  // the focus goes to the first tab stop, the OK button
}
