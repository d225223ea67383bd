// CDialog: the class library's defaults; every service goes to the window of the running dialog.
#include "ui/dialog.h"

#include "common/window_backend.h"
#include "platform/encoding.h"
#include "ui/dialog_template.h"

namespace ui {

// The member is overwritten when saving, the control when not; the conversion sits here so that
// controls see only UTF-8.
void DataExchange::Text(int controlId, std::string& ansiMember) {
    if (saving_) {
        ansiMember = platform::Utf8ToAnsi(dialog_.GetControlText(controlId));
    } else {
        dialog_.SetControlText(controlId, platform::AnsiToUtf8(ansiMember));
    }
}

// window_ starts out null, and until a backend attaches a window the services below do nothing or
// return an empty default. Calls that set up the window therefore belong in OnInitDialog, not in a
// derived constructor.
CDialog::CDialog(int templateId) : templateId_(templateId) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() { return ActiveBackend().RunModal(*this); }

// An override that skips the base must call UpdateData(false) itself, or the controls keep their
// template texts.
bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

// Texts are taken before the dialog ends, while the window can still supply them. An override
// keeps the dialog open by returning without calling the base.
void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnCommand(int controlId) {
    if (controlId == IDOK) {
        OnOK();
    } else if (controlId == IDCANCEL) {
        OnCancel();
    } else {
        OnClicked(controlId);
    }
}

// Runs the derived class's DoDataExchange in the given direction. The result is always true, so it
// says nothing about whether the texts are valid. Saving without a window reads empty texts over
// the bound members.
bool CDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return true;
}

void CDialog::EndDialog(int code) {
    if (window_) window_->End(code);
}

void CDialog::EnableControl(int controlId, bool enable) {
    if (window_) window_->Enable(controlId, enable);
}

bool CDialog::IsControlEnabled(int controlId) const { return window_ && window_->IsEnabled(controlId); }

void CDialog::SetControlText(int controlId, const std::string& utf8Text) {
    if (window_) window_->SetText(controlId, utf8Text);
}

std::string CDialog::GetControlText(int controlId) const {
    return window_ ? window_->GetText(controlId) : std::string();
}

void CDialog::AddListString(int controlId, const std::string& utf8Text) {
    if (window_) window_->AddListString(controlId, utf8Text);
}

int CDialog::FocusedControlId() const { return window_ ? window_->FocusedControlId() : 0; }

void CDialog::BeginWaitCursor() {
    if (window_) window_->SetWaitCursor(true);
}

void CDialog::EndWaitCursor() {
    if (window_) window_->SetWaitCursor(false);
}

void CDialog::SetWaitText(const std::string& utf8Text) {
    if (window_) window_->SetWaitText(utf8Text);
}

void CDialog::SetAppIcon(int iconId) {
    if (window_) window_->SetIcon(iconId);
}

void CDialog::AppendSystemMenuItem(unsigned command, const std::string& utf8Text) {
    if (window_) window_->AppendSystemMenuItem(command, utf8Text);
}

bool CDialog::IsMinimized() const { return window_ && window_->IsMinimized(); }

void CDialog::DrawIconCentered(int iconId) {
    if (window_) window_->DrawIconCentered(iconId);
}

// An absent id and an empty string look the same to the caller.
std::string LoadResourceString(int id) {
    const auto& strings = ProgramResources().strings;
    const auto found = strings.find(id);
    return found == strings.end() ? std::string() : found->second;
}

}  // namespace ui
