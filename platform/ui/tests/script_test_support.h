#pragma once
// A test dialog that records its hooks, a test application with a key-down filter, and a fixture
// that runs dialogs on the script backend with the transcript collected in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/window_backend.h"
#include "script/script_backend.h"
#include "test_ids.h"
#include "ui/app.h"
#include "ui/dialog.h"

class CTestDlg : public ui::CDialog {
public:
    explicit CTestDlg(int templateId = IDD_TEST) : CDialog(templateId) {}

    std::string name, notes, shown;
    std::vector<std::string> calls;  // the hooks in the order they ran
    std::function<void(CTestDlg&)> onInit;
    std::function<void(CTestDlg&, int)> onClicked;
    bool refuseCancel = false;  // OnCancel keeps the dialog open

    bool OnInitDialog() override {
        calls.push_back("init");
        const bool result = CDialog::OnInitDialog();
        if (onInit) onInit(*this);
        return result;
    }
    void OnOK() override {
        calls.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        calls.push_back("cancel");
        if (!refuseCancel) CDialog::OnCancel();
    }
    void OnClicked(int controlId) override {
        calls.push_back("clicked " + std::to_string(controlId));
        if (onClicked) onClicked(*this, controlId);
    }
    bool OnSysCommand(unsigned command) override {
        calls.push_back("syscommand " + std::to_string(command));
        return (command & 0xFFF0) == 16;
    }
    void DoDataExchange(ui::DataExchange& dx) override {
        if (TemplateId() == IDD_TEST) {
            dx.Text(IDC_NAME, name);
            dx.Text(IDC_NOTES, notes);
            dx.Text(IDC_SHOWN, shown);
        }
    }
};

class CTestApp : public ui::CWinApp {
public:
    std::function<bool(int)> filter;  // true swallows the key
    std::vector<int> keys;            // every key-down it saw
    std::vector<int> focusAtKey;      // the main window's focus at each key-down

    bool PreTranslateKeyDown(int virtualKey) override {
        keys.push_back(virtualKey);
        if (mainWindow != nullptr) focusAtKey.push_back(mainWindow->FocusedControlId());
        return filter && filter(virtualKey);
    }
};

class ScriptTest : public ::testing::Test {
protected:
    void TearDown() override { ui::SetActiveBackend(nullptr); }

    void UseScript(std::string_view script) {
        transcript.clear();
        ui::SetActiveBackend(ui::script::MakeScriptBackend(
            script, "test.script", [this](const std::string& line) { transcript.push_back(line); }));
    }

    // Runs `dialog` as the application's main window with `script`; returns its code.
    int Run(CTestDlg& dialog, std::string_view script) {
        UseScript(script);
        app.mainWindow = &dialog;
        const int code = dialog.DoModal();
        app.mainWindow = nullptr;
        return code;
    }

    CTestApp app;
    std::vector<std::string> transcript;
};
