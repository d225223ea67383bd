/*
 * Shows a split run's questions and results in modal dialogs, turning 8-bit paths and warnings
 * into UTF-8 for display.
 */
#include "split_dialogs.h"

#include "new_file_list_dlg.h"
#include "platform/encoding.h"
#include "tesslin_texts.h"
#include "ui/common_dialogs.h"

bool SplitDialogs::PickInputFile(std::string& path) { return ui::PickFileToOpen(path); }

void SplitDialogs::ShowFileList(tesslin::CFifo& fileList) {
    CNewFileListDlg dialog;
    dialog.fileList = &fileList;
    dialog.DoModal();
    // ReportWarnings ran before the list, so the texts are already stored here; with three
    // warnings the message gives the count 3 and the first text.
    if (warnings_.empty()) return;
    ui::ShowMessage(std::string(kTextWarningsHead) + std::to_string(warnings_.size()) + kTextWarningsTail + "\n" +
                    platform::AnsiToUtf8(warnings_.front()));
}

void SplitDialogs::ReportWriteFailure(const std::string& path) {
    // Lets the application tell this false result from a cancelled file choice.
    failed_ = true;
    ui::ShowMessage(std::string(kTextWriteFailed) + "\n" + platform::AnsiToUtf8(path), ui::MessageIcon::Error);
}

void SplitDialogs::ReportProofFailure(const std::string& path) {
    failed_ = true;
    ui::ShowMessage(std::string(kTextProofFailed) + "\n" + platform::AnsiToUtf8(path), ui::MessageIcon::Error);
}
