// Message boxes and the two pickers of the Win32 backend, answered from inside their own modal
// loops: texts, owners, the preselected folder and the paths handed back.
#include <gtest/gtest.h>

#include <string>

#include "platform/encoding.h"
#include "ui/common_dialogs.h"
#include "win32_test_support.h"

#include <commctrl.h>
#include <shlobj.h>

namespace {

constexpr int kMessageTextId = 0xFFFF;
constexpr int kMessageIconId = 0x0440;
constexpr int kPickerTitleId = 0x3742;
constexpr int kPickerTreeId = 0x3741;
constexpr int kFileNameBoxId = 0x047C;

void Press(HWND dialog, int buttonId) { PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0); }

// C:\ui_win32_tests and what the tests put there, removed at the end. Names are in the active
// code page (932 under the tests' Japanese locale), as the programs' paths are.
class TestFolder : public ::testing::Test {
protected:
    const std::string root = "C:\\ui_win32_tests";
    const std::string folder = root + "\\" + platform::Utf8ToAnsi("選択フォルダ");
    const std::string file = root + "\\" + platform::Utf8ToAnsi("データ.nc");
    char startFolder[MAX_PATH] = "";

    void SetUp() override {
        GetCurrentDirectoryA(MAX_PATH, startFolder);
        CreateDirectoryA(root.c_str(), nullptr);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        CloseHandle(handle);
    }
    void TearDown() override {
        // The file-open dialog moves the current folder to where the file was chosen.
        SetCurrentDirectoryA(startFolder);
        DeleteFileA(file.c_str());
        RemoveDirectoryA(folder.c_str());
        RemoveDirectoryA(root.c_str());
    }
};

std::wstring SelectedFolderName(HWND picker) {
    HWND tree = GetDlgItem(picker, kPickerTreeId);
    wchar_t text[MAX_PATH] = L"";
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (item.hItem) SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The first BFFM_SETSELECTIONA sent in this thread: what the picker's callback asked for.
struct SelectionRequest {
    bool seen = false;
    WPARAM isPath = 0;
    std::string path;
};
SelectionRequest selectionRequest;

LRESULT CALLBACK RecordSelectionRequest(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == BFFM_SETSELECTIONA && !selectionRequest.seen) {
        selectionRequest = {true, sent->wParam, sent->wParam ? reinterpret_cast<const char*>(sent->lParam) : ""};
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// OK once the picker shows `name` selected. Wine's picker rebuilds its tree, losing the selection,
// when a file-system change notification comes in (files come and go all the time on a busy
// host); the test then selects `path` again itself, the callback's request being recorded already.
void PressOkOnceSelected(HWND picker, const std::wstring& name, const std::string& path, int triesLeft = 500) {
    if (triesLeft == 0 || SelectedFolderName(picker) == name) {
        Press(picker, IDOK);
        return;
    }
    if (triesLeft % 100 == 0) SendMessageA(picker, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    AfterShown([=] { PressOkOnceSelected(picker, name, path, triesLeft - 1); });
}

struct SeenBox {
    std::wstring caption, text;
    HWND owner = nullptr;
    bool hasIcon = false;
};

// Shows a message while `dialog` runs and reads the box before pressing its OK button.
SeenBox ShowAndRead(ProbeDialog& dialog, const std::string& text, ui::MessageIcon icon) {
    SeenBox seen;
    WhenDialogShows(
        [&](HWND box) {
            seen.caption = WindowText(box);
            seen.text = WindowText(GetDlgItem(box, kMessageTextId));
            seen.owner = GetWindow(box, GW_OWNER);
            HWND iconControl = GetDlgItem(box, kMessageIconId);
            seen.hasIcon = iconControl && IsWindowVisible(iconControl) && SendMessageW(iconControl, STM_GETICON, 0, 0);
            Press(box, IDOK);
        },
        dialog.Handle());
    ui::ShowMessage(text, icon);
    return seen;
}

TEST(Win32CommonDialogs, MessageBoxOverTheRunningDialog) {
    ProbeApp app;
    ProbeDialog dialog;
    SeenBox plain, error;
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            plain = ShowAndRead(d, "インストール先フォルダが\n選択されていません", ui::MessageIcon::None);
            error = ShowAndRead(d, "エラー： コマンドファイルが有りません", ui::MessageIcon::Error);
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Caption: the executable's name without extension.
    EXPECT_EQ(plain.caption, L"ui_win32_tests");
    EXPECT_EQ(plain.text, L"インストール先フォルダが\n選択されていません");
    EXPECT_FALSE(plain.hasIcon);
    EXPECT_EQ(error.text, L"エラー： コマンドファイルが有りません");
    EXPECT_TRUE(error.hasIcon);
    EXPECT_NE(plain.owner, nullptr);
    EXPECT_EQ(plain.owner, error.owner);
}

using Win32FolderPicker = TestFolder;

TEST_F(Win32FolderPicker, StartsAtTheGivenFolderOverTheRunningDialog) {
    ProbeApp app;
    ProbeDialog dialog;
    std::wstring title;
    HWND owner = nullptr, dialogWindow = nullptr;
    std::string path = folder;
    bool chosen = false;
    selectionRequest = {};
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordSelectionRequest, nullptr, GetCurrentThreadId());
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            dialogWindow = d.Handle();
            WhenDialogShows(
                [&](HWND picker) {
                    title = WindowText(GetDlgItem(picker, kPickerTitleId));
                    owner = GetWindow(picker, GW_OWNER);
                    PressOkOnceSelected(picker, L"選択フォルダ", folder);
                },
                dialogWindow);
            chosen = ui::PickFolder("インストール先のフォルダを選択して下さい。", path);
            d.EndDialog(IDOK);
        });
    };
    dialog.DoModal();
    UnhookWindowsHookEx(hook);
    // The callback selects the initial path (in the active code page) once the picker is up.
    EXPECT_TRUE(selectionRequest.seen);
    EXPECT_TRUE(selectionRequest.isPath);
    EXPECT_EQ(selectionRequest.path, folder);
    // The chosen folder comes back as its path in the active code page.
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, folder);
    EXPECT_EQ(title, L"インストール先のフォルダを選択して下さい。");
    EXPECT_EQ(owner, dialogWindow);
}

TEST_F(Win32FolderPicker, CancelKeepsThePath) {
    ProbeApp app;
    std::string path = folder;
    WhenDialogShows([](HWND picker) { Press(picker, IDCANCEL); });
    EXPECT_FALSE(ui::PickFolder("フォルダ", path));
    EXPECT_EQ(path, folder);
}

TEST_F(Win32FolderPicker, TitleKeepsCharactersTheCodePageLacks) {
    ProbeApp app;
    std::string path = folder;
    std::wstring title;
    WhenDialogShows([&](HWND picker) {
        title = WindowText(GetDlgItem(picker, kPickerTitleId));
        Press(picker, IDCANCEL);
    });
    ui::PickFolder("Grüße: フォルダ", path);
    EXPECT_EQ(title, L"Grüße: フォルダ");
}

TEST_F(Win32FolderPicker, InitialPathThatDoesNotFitSelectsNothing) {
    ProbeApp app;
    std::string path = root + "\\" + std::string(300, 'a');
    const std::string before = path;
    WhenDialogShows([](HWND picker) { Press(picker, IDCANCEL); });
    EXPECT_FALSE(ui::PickFolder("フォルダ", path));
    EXPECT_EQ(path, before);
}

using Win32FileOpenDialog = TestFolder;

TEST_F(Win32FileOpenDialog, GivesTheFullPathOfTheNameTypedAndHasNoOwner) {
    ProbeApp app;
    HWND owner = reinterpret_cast<HWND>(1);
    WhenDialogShows([&](HWND open) {
        owner = GetWindow(open, GW_OWNER);
        SetDlgItemTextW(open, kFileNameBoxId, L"C:\\ui_win32_tests\\データ.nc");
        Press(open, IDOK);
    });
    std::string path;
    EXPECT_TRUE(ui::PickFileToOpen(path));
    EXPECT_EQ(path, file);
    EXPECT_EQ(owner, nullptr);
}

TEST_F(Win32FileOpenDialog, CancelGivesNothing) {
    ProbeApp app;
    WhenDialogShows([](HWND open) { Press(open, IDCANCEL); });
    std::string path = "unchanged";
    EXPECT_FALSE(ui::PickFileToOpen(path));
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
