// The Win32 backend in process, under Wine: what the end-to-end test cannot see from outside
// (shows that never happen, icons, the system menu, the cursor, painting), on real windows.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "win32_test_support.h"

namespace {

// Window messages seen by the test thread's windows (WH_CALLWNDPROC: sent messages).
struct SentMessages {
    // A set, because one showing can be reported by both messages that RecordSent looks at; a
    // window then counts 0 or 1.
    std::set<HWND> shown;
    int iconEraseCount = 0;
};
// Where RecordSent writes, as a hook procedure has no argument of its own to carry it. Null
// outside a RecordingScope, when messages are passed on unrecorded.
SentMessages* recording = nullptr;

// Runs before the receiving window's procedure gets the message. Messages posted to the queue do
// not come this way.
LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && recording) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // wParam is zero when the window is being hidden, which must not count as shown.
        if (sent->message == WM_SHOWWINDOW && sent->wParam) recording->shown.insert(sent->hwnd);
        // SetWindowPos can show a window too, and tells of it in the flags of this message.
        if (sent->message == WM_WINDOWPOSCHANGED &&
            (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW)) {
            recording->shown.insert(sent->hwnd);
        }
        if (sent->message == WM_ICONERASEBKGND) ++recording->iconEraseCount;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Ties the hook and the global pointer to one block. Declare it after the SentMessages it fills,
// so that it is destroyed first, and keep one alive at a time: there is a single pointer, and the
// destructor clears it.
class RecordingScope {
public:
    explicit RecordingScope(SentMessages& into)
        : hook_(SetWindowsHookExW(WH_CALLWNDPROC, RecordSent, nullptr, GetCurrentThreadId())) {
        recording = &into;
    }
    ~RecordingScope() {
        recording = nullptr;
        UnhookWindowsHookEx(hook_);
    }
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

private:
    HHOOK hook_;
};

// Ending the dialog inside its initialisation must make DoModal return the given result without a
// show in between. The recorder is in place before DoModal, so it would catch even a brief flash.
TEST(Win32Backend, DialogEndedDuringInitialisationIsNeverShown) {
    ProbeApp app;
    SentMessages sent;
    RecordingScope scope(sent);
    HWND window = nullptr;
    ProbeDialog dialog;
    dialog.onInit = [&](ProbeDialog& d) {
        window = d.Handle();
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(sent.shown.count(window), 0u);
    EXPECT_FALSE(IsWindow(window));  // destroyed
}

TEST(Win32Backend, ModalDialogIsShownWithoutWsVisibleAndEscapeCancels) {
    ProbeApp app;
    SentMessages sent;
    RecordingScope scope(sent);
    HWND window = nullptr;
    ProbeDialog dialog(IDD_W32_PLAIN);  // a DIALOG template, not DIALOGEX
    dialog.onInit = [&](ProbeDialog& d) {
        window = d.Handle();
        // DoModal does not return while the dialog is up, so the checks have to run from inside
        // its loop. The locals captured by reference stay alive, as the test is still waiting in
        // DoModal.
        AfterShown([&] {
            EXPECT_TRUE(IsWindowVisible(window));
            // Posted to the control with the focus, as a typed key would be, so it has to come
            // through the message loop to reach app.keys and cancel the dialog.
            PostKey(GetFocus(), VK_ESCAPE);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(sent.shown.count(window), 1u);
    EXPECT_EQ(app.keys, (std::vector<int>{VK_ESCAPE}));
}

TEST(Win32Backend, EveryKeyDownPassesTheApplicationFirst) {
    ProbeApp app;
    ProbeDialog dialog;
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            SetFocus(d.Control(IDC_W32_EDIT));
            for (WPARAM key : {'X', 'Y', 'X'}) PostKey(GetFocus(), key);
            // After the typed character's WM_CHAR: a timer comes only when the queue is empty.
            AfterShown([] { PostKey(GetFocus(), VK_RETURN); });
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);  // Enter in the edit box presses the default button
    // All four keys are recorded, yet the text is only "y": both X presses are kept from the edit
    // box, while Y goes on to become a character.
    EXPECT_EQ(app.keys, (std::vector<int>{'X', 'Y', 'X', VK_RETURN}));
    EXPECT_EQ(dialog.textAtOk, "y");
}

TEST(Win32Backend, TextsGoThroughTheWideApiAndControlsAnswerById) {
    ProbeApp app;
    ProbeDialog dialog;
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            d.SetControlText(IDC_W32_EDIT, "日本語のテキスト");
            EXPECT_EQ(WindowText(d.Control(IDC_W32_EDIT)), L"日本語のテキスト");
            EXPECT_EQ(d.GetControlText(IDC_W32_EDIT), "日本語のテキスト");
            EXPECT_EQ(d.GetControlText(IDC_W32_BUTTON), "押す");

            for (const char* item : {"ringo", "Banana", "日本"}) d.AddListString(IDC_W32_LIST, item);
            HWND list = d.Control(IDC_W32_LIST);
            std::vector<std::wstring> items;
            for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
                wchar_t item[64] = L"";
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
                items.emplace_back(item);
            }
            // Added as ringo, Banana, 日本; Banana coming first shows that the list sorts its items.
            EXPECT_EQ(items, (std::vector<std::wstring>{L"Banana", L"ringo", L"日本"}));

            SetFocus(list);
            EXPECT_EQ(d.FocusedControlId(), IDC_W32_LIST);
            SetFocus(nullptr);
            EXPECT_EQ(d.FocusedControlId(), 0);

            d.EnableControl(IDC_W32_BUTTON, false);
            EXPECT_FALSE(IsWindowEnabled(d.Control(IDC_W32_BUTTON)));
            EXPECT_FALSE(d.IsControlEnabled(IDC_W32_BUTTON));
            d.EnableControl(IDC_W32_BUTTON, true);
            EXPECT_TRUE(d.IsControlEnabled(IDC_W32_BUTTON));
            EXPECT_FALSE(d.IsControlEnabled(4242));

            // Sent, not posted, so the click is handled before the next line presses OK and ends
            // the dialog. Only the first of the two is expected in clicks.
            SendMessageW(d.Control(IDC_W32_BUTTON), BM_CLICK, 0, 0);
            SendMessageW(d.Control(IDOK), BM_CLICK, 0, 0);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.clicks, (std::vector<int>{IDC_W32_BUTTON}));
    EXPECT_EQ(dialog.textAtOk, "日本語のテキスト");
}

TEST(Win32Backend, IconSystemMenuAndSystemCommands) {
    ProbeApp app;
    ProbeDialog dialog;
    dialog.onInit = [&](ProbeDialog& d) {
        d.AppendSystemMenuItem(kAboutCommand, "バージョン情報(&A)...");
        d.SetAppIcon(IDR_W32_ICON);
        AfterShown([&] {
            HWND window = d.Handle();
            const auto big = SendMessageW(window, WM_GETICON, ICON_BIG, 0);
            EXPECT_NE(big, 0);
            EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), big);
            EXPECT_EQ(SendMessageW(window, WM_QUERYDRAGICON, 0, 0), big);

            HMENU menu = GetSystemMenu(window, FALSE);
            const int count = GetMenuItemCount(menu);
            ASSERT_GE(count, 2);
            // The item is last and a separator stands just before it: in a menu of 9 entries they
            // are at positions 8 and 7.
            EXPECT_EQ(GetMenuItemID(menu, count - 1), kAboutCommand);
            wchar_t text[64] = L"";
            GetMenuStringW(menu, count - 1, text, 64, MF_BYPOSITION);
            EXPECT_STREQ(text, L"バージョン情報(&A)...");
            MENUITEMINFOW separator{};
            separator.cbSize = sizeof separator;
            separator.fMask = MIIM_FTYPE;
            GetMenuItemInfoW(menu, count - 2, TRUE, &separator);
            EXPECT_TRUE(separator.fType & MFT_SEPARATOR);

            // Handled by the dialog; a command it leaves alone gets the default processing.
            SendMessageW(window, WM_SYSCOMMAND, kAboutCommand, 0);
            EXPECT_FALSE(d.IsMinimized());
            SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            EXPECT_TRUE(d.IsMinimized());
            SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
            EXPECT_FALSE(d.IsMinimized());
            d.EndDialog(IDCANCEL);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The dialog's handler sees the standard commands too, in the order sent; that they also took
    // effect shows they were passed on.
    EXPECT_EQ(dialog.sysCommands, (std::vector<unsigned>{kAboutCommand, SC_MINIMIZE, SC_RESTORE}));
}

// Begins and ends nest like a counter: 1 and 2 after the two begins, 1 after the first end, where
// the hourglass must stay, and 0 after the second, where the cross comes back.
TEST(Win32Backend, WaitCursorHoldsUntilTheLastEndAndRestoresTheCursor) {
    ProbeApp app;
    ProbeDialog dialog;
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            HWND window = d.Handle();
            const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
            // A cursor unlike the arrow and the hourglass, so the check after the last end can
            // tell a true restore from a reset to the default.
            HCURSOR before = SetCursor(LoadCursorA(nullptr, IDC_CROSS));
            d.BeginWaitCursor();
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
            d.BeginWaitCursor();  // nested: the outer end restores
            // Moving the mouse over the dialog keeps the hourglass.
            EXPECT_TRUE(SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient));
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
            d.EndWaitCursor();
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
            d.EndWaitCursor();
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
            EXPECT_FALSE(SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient));
            SetCursor(before);
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(Win32Backend, PaintingHookDrawsTheIconCentred) {
    ProbeApp app;
    SentMessages sent;
    RecordingScope scope(sent);
    ProbeDialog dialog(IDD_W32_EMPTY);
    COLORREF centre = 0, corner = 0;
    dialog.onPaint = [](ProbeDialog& d) {
        d.DrawIconCentered(IDR_W32_ICON);
        return true;
    };
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            HWND window = d.Handle();
            // RDW_UPDATENOW has the painting done before the call returns, so the pixels can be
            // read right after.
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            RECT client;
            GetClientRect(window, &client);
            HDC dc = GetDC(window);
            centre = GetPixel(dc, client.right / 2, client.bottom / 2);
            // One whole icon width left of the centre, while the icon reaches only half a width:
            // with 32-pixel icons and a client area 200 wide, x is 68 and the icon starts at 84.
            corner = GetPixel(dc, client.right / 2 - GetSystemMetrics(SM_CXICON), client.bottom / 2);
            ReleaseDC(window, dc);
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(sent.iconEraseCount, 1);
    // The icon (an orange square in a dark frame) lies over the centre, the dialog face beside it.
    EXPECT_NE(centre, corner);
    EXPECT_EQ(corner, GetSysColor(COLOR_3DFACE));
}

// Windows keeps generating WM_PAINT while a window has an update region. A hook that returns true
// without drawing must still leave that region empty, or the dialog would be painted over and
// over.
TEST(Win32Backend, PaintClaimedWithoutDrawingDoesNotRepeat) {
    ProbeApp app;
    ProbeDialog dialog;
    int paints = 0;
    dialog.onPaint = [&](ProbeDialog&) {
        ++paints;
        return true;
    };
    dialog.onInit = [&](ProbeDialog& d) {
        AfterShown([&] {
            InvalidateRect(d.Handle(), nullptr, TRUE);
            UpdateWindow(d.Handle());
            RECT update;
            EXPECT_FALSE(GetUpdateRect(d.Handle(), &update, FALSE));
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(paints, 1);
}

}  // namespace
