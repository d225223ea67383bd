/*
 * Carries out a dialog's requests on its window and controls through the Windows API, turning
 * UTF-8 into wide text on the way in and back on the way out. Most methods are single calls on
 * hwnd_. Painting spans two of them: Paint calls the dialog's OnPaint, and DrawIconCentered
 * reports through painted_ that something was drawn.
 */
#include "win32/dialog_window.h"

#include <vector>

#include "win32/wide_text.h"

namespace ui::win32 {

bool DialogWindow::Paint() {
    // Set only around OnPaint, so drawing at other times does not count as an answer to WM_PAINT.
    inPaint_ = true;
    painted_ = false;
    const bool handled = dialog_.OnPaint();
    inPaint_ = false;
    // A dialog that claims the painting but drew nothing would get WM_PAINT forever.
    if (handled && !painted_) ValidateRect(hwnd_, nullptr);
    return handled;
}

void DialogWindow::End(int code) {
    // Only records the end and its code; the window is not destroyed here.
    ended_ = true;
    code_ = code;
    // Wakes the modal loop when the end comes from outside a dispatched message.
    if (hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

void DialogWindow::Enable(int controlId, bool enable) {
    EnableWindow(GetDlgItem(hwnd_, controlId), enable ? TRUE : FALSE);
}

bool DialogWindow::IsEnabled(int controlId) const {
    HWND control = GetDlgItem(hwnd_, controlId);
    // A control that does not exist counts as disabled.
    return control && IsWindowEnabled(control);
}

void DialogWindow::SetText(int controlId, const std::string& utf8Text) {
    SetDlgItemTextW(hwnd_, controlId, Widen(utf8Text).c_str());
}

std::string DialogWindow::GetText(int controlId) const {
    HWND control = GetDlgItem(hwnd_, controlId);
    if (!control) return {};
    // Our own thread's control: the length cannot change between the two calls.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1);
    // The extra element holds the terminating null, which the returned length leaves out.
    const int length = GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()));
    return Narrow(std::wstring_view(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
}

void DialogWindow::AddListString(int controlId, const std::string& utf8Text) {
    const std::wstring wide = Widen(utf8Text);
    SendDlgItemMessageW(hwnd_, controlId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

int DialogWindow::FocusedControlId() const {
    HWND focus = GetFocus();
    // 0 also stands for a focus that lies in another window or nowhere.
    if (!focus || !IsChild(hwnd_, focus)) return 0;
    return GetDlgCtrlID(focus);
}

void DialogWindow::SetWaitCursor(bool on) {
    if (on) {
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        // Calls nest: only the first saves the cursor, and only the matching last one restores it.
        // After on, on, off the hourglass is still up; a surplus off is ignored.
        if (waitCount_++ == 0) cursorBeforeWait_ = previous;
    } else if (waitCount_ > 0 && --waitCount_ == 0) {
        SetCursor(cursorBeforeWait_ ? cursorBeforeWait_ : LoadCursorA(nullptr, IDC_ARROW));
    }
    // While the count is up, WM_SETCURSOR keeps the hourglass (see the dialog procedure).
}

void DialogWindow::SetIcon(int iconId) {
    icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId));
    // Kept along with the handle so that DrawIconCentered can reuse the icon without loading it
    // again.
    iconId_ = iconId;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
}

void DialogWindow::AppendSystemMenuItem(unsigned command, const std::string& utf8Text) {
    // FALSE gives the window its own copy of the system menu, so the additions affect no other
    // window.
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    if (!menu) return;
    // Each call adds a separator of its own ahead of the item.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, command, Widen(utf8Text).c_str());
}

bool DialogWindow::IsMinimized() const {
    return IsIconic(hwnd_) != FALSE;
}

void DialogWindow::DrawIconCentered(int iconId) {
    HICON icon = (icon_ && iconId == iconId_) ? icon_ : LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId));
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as painted, which stops further WM_PAINT messages; it must be
    // paired with EndPaint even when no icon was found.
    HDC dc = BeginPaint(hwnd_, &paint);
    SendMessageW(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(hwnd_, &client);
    // Half the free space, rounded up: a client area 200 wide and a 32-pixel icon give (200 - 32 +
    // 1) / 2 = 84.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    if (icon) DrawIcon(dc, x, y, icon);
    EndPaint(hwnd_, &paint);
    if (inPaint_) painted_ = true;
}

}  // namespace ui::win32
