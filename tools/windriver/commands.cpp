#include "commands.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <windows.h>
#include <commctrl.h>

#include "window_search.h"
#include "window_text.h"

namespace windriver {
namespace {

constexpr double kDefaultTimeoutSeconds = 10.0;

// How long a command waits for its window (WINDRIVER_TIMEOUT, in seconds).
double DefaultTimeout() {
    const char* text = std::getenv("WINDRIVER_TIMEOUT");
    const double seconds = text ? std::atof(text) : 0.0;
    // Unset, unreadable, zero and negative values all end up at the default: "abc" reads as 0.0
    // and gives 10 s, while "2.5" gives 2.5 s.
    return seconds > 0.0 ? seconds : kDefaultTimeoutSeconds;
}

// Returns 1 so that a command can end with "return Fail(...)"; where the arguments themselves are
// bad, the callers drop this value and return 2.
int Fail(const std::string& utf8Message) {
    const std::string line = "windriver: " + utf8Message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
}

bool ParseNumber(const std::wstring& text, long& value) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    // Base 0 takes the base from the prefix: "1000" and "0x3E8" are the same id, and "010" is 8.
    // The check of end refuses trailing characters, as in "12a".
    value = std::wcstol(text.c_str(), &end, 0);
    return *end == L'\0';
}

// A given 0 is kept, unlike in the environment variable: the waiting loops then test once and give
// up without sleeping.
double ParseSeconds(const Arguments& arguments, std::size_t index) {
    if (arguments.size() <= index) return DefaultTimeout();
    return std::wcstod(arguments[index].c_str(), nullptr);
}

// Reports the missing window itself, so callers only have to return 1 on null.
HWND Window(const std::wstring& caption) {
    HWND window = WaitForWindow(caption, DefaultTimeout());
    if (!window) Fail("no window " + Quoted(Narrow(caption)));
    return window;
}

HWND Control(HWND window, const std::wstring& idText) {
    long id = 0;
    if (!ParseNumber(idText, id)) {
        Fail("bad control id " + Narrow(idText));
        return nullptr;
    }
    // GetDlgItem looks at direct children only; a control nested in another child window is not
    // found by its id.
    HWND control = GetDlgItem(window, static_cast<int>(id));
    if (!control) Fail("no control " + Narrow(idText));
    return control;
}

// The window that has the keyboard focus in the thread of `window`; null when none of its own.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetFocus would only see this process's own input queue, so the focus is asked of the thread
    // that owns the window. That thread may have its focus in another of its top-level windows,
    // which the test below turns into null.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    HWND focus = info.hwndFocus;
    return (focus && (focus == window || IsChild(window, focus))) ? focus : nullptr;
}

// 0 stands for no focus inside the window, and for the focus being on the window itself.
int ControlId(HWND window, HWND control) { return control && control != window ? GetDlgCtrlID(control) : 0; }

// Names are tried first, then single characters, then numbers. So "5" is the digit key and not
// code 5, while "0x70" is read as a code and means F1.
bool VirtualKey(const std::wstring& name, WPARAM& key) {
    if (name == L"ENTER" || name == L"RETURN") key = VK_RETURN;
    else if (name == L"ESCAPE" || name == L"ESC") key = VK_ESCAPE;
    else if (name == L"TAB") key = VK_TAB;
    else if (name == L"SPACE") key = VK_SPACE;
    else if (name.size() == 1) {
        const SHORT scan = VkKeyScanW(name[0]);
        if (scan == -1) return false;
        // The low byte is the key and the high byte the shift state, which is dropped: "a" and "A"
        // both give 0x41. The result depends on the keyboard layout in use.
        key = static_cast<WPARAM>(scan & 0xFF);
    } else {
        long code = 0;
        if (!ParseNumber(name, code) || code <= 0 || code > 0xFE) return false;
        key = static_cast<WPARAM>(code);
    }
    return true;
}

int WaitWindowCommand(const Arguments& a) {
    return WaitForWindow(a[0], ParseSeconds(a, 1)) ? 0 : Fail("no window " + Quoted(Narrow(a[0])));
}

int WaitGoneCommand(const Arguments& a) {
    return WaitUntilGone(a[0], ParseSeconds(a, 1)) ? 0 : Fail("window still there: " + Quoted(Narrow(a[0])));
}

int ListWindowsCommand(const Arguments&) {
    HWND foreground = GetForegroundWindow();
    for (HWND window : VisibleWindows()) {
        Print(ClassNameOf(window) + " " + Quoted(Narrow(CaptionOf(window))) +
              (window == foreground ? " foreground\n" : "\n"));
    }
    return 0;
}

int WindowRectCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    RECT rect;
    if (!window || !GetWindowRect(window, &rect)) return 1;
    Print(std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
          " " + std::to_string(rect.bottom - rect.top) + "\n");
    return 0;
}

// The work area of the monitor the window is on: the screen without the task bar.
int WorkAreaCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    if (!window) return 1;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // With MONITOR_DEFAULTTONEAREST a window that lies off every screen still gets the closest
    // monitor.
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return Fail("no monitor");
    const RECT& area = info.rcWork;
    Print(std::to_string(area.left) + " " + std::to_string(area.top) + " " + std::to_string(area.right - area.left) +
          " " + std::to_string(area.bottom - area.top) + "\n");
    return 0;
}

int MoveWindowCommand(const Arguments& a) {
    long x = 0, y = 0;
    // Parsed before the window is looked for, so a mistyped number fails at once instead of after
    // the timeout. Negative positions are valid, as on a monitor left of the primary one.
    if (!ParseNumber(a[1], x) || !ParseNumber(a[2], y)) {
        Fail("bad position " + Narrow(a[1]) + " " + Narrow(a[2]));
        return 2;
    }
    HWND window = Window(a[0]);
    if (!window) return 1;
    // SWP_NOSIZE makes the call ignore the zero width and height, and SWP_NOZORDER the null window
    // to insert after. Without activation the move leaves the focus where it was.
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    return SetWindowPos(window, nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0, flags) ? 0 : Fail("cannot move");
}

int GetTextCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND control = window ? Control(window, a[1]) : nullptr;
    if (!control) return 1;
    std::string text;
    if (!ReadWindowText(control, text)) return Fail("no answer from control " + Narrow(a[1]));
    Print(text + "\n");
    return 0;
}

int WaitTextCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND control = window ? Control(window, a[1]) : nullptr;
    if (!control) return 1;
    const std::string expected = Narrow(a[2]);
    // This wait starts only once the window and control are found, so the whole command can take
    // longer than SECONDS; 1.5 becomes 1500 ms. A single read may also block for its own answer
    // timeout before the deadline is looked at again.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ParseSeconds(a, 3) * 1000.0);
    std::string text;
    for (;;) {
        if (ReadWindowText(control, text) && text == expected) return 0;
        // Shows the last text that was read, which stays empty if the control never answered.
        if (GetTickCount64() >= deadline) return Fail("control " + Narrow(a[1]) + " shows " + Quoted(text));
        Sleep(50);
    }
}

// A folder picker has taken its preselection once its tree's selected item is below the root.
int WaitTreeSelectionCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    if (!window) return 1;
    HWND tree = nullptr;
    // Searches at every depth, because a picker may nest its tree inside other child windows. The
    // first tree in Z order is taken.
    for (HWND control : ChildWindows(window)) {
        if (ClassNameOf(control) == "SysTreeView32") {
            tree = control;
            break;
        }
    }
    if (!tree) return Fail("no tree in " + Quoted(Narrow(a[0])));
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ParseSeconds(a, 1) * 1000.0);
    for (;;) {
        // Item handles mean something only inside the other process; here they are just compared
        // with each other and with 0, so no memory has to be shared.
        const LRESULT selected = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        const LRESULT root = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        if (selected != 0 && selected != root) return 0;
        if (GetTickCount64() >= deadline) return Fail("nothing below the root is selected in " + Quoted(Narrow(a[0])));
        Sleep(50);
    }
}

int ListTextsCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    if (!window) return 1;
    for (HWND control : ChildWindows(window)) {
        std::string text;
        // The result is ignored on purpose of the listing: a control that does not answer is still
        // listed, with an empty text.
        ReadWindowText(control, text);
        Print(std::to_string(GetDlgCtrlID(control)) + " " + ClassNameOf(control) + " " +
              (IsWindowEnabled(control) ? "enabled " : "disabled ") + Quoted(text) + "\n");
    }
    return 0;
}

int ListItemsCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND list = window ? Control(window, a[1]) : nullptr;
    if (!list) return 1;
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) {
        return Fail("no answer from list " + Narrow(a[1]));
    }
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    for (DWORD_PTR index = 0; index < count; ++index) {
        DWORD_PTR length = 0;
        // LB_GETTEXT answers with the length without the terminator, or LB_ERR (-1) for an index
        // that no longer exists, as when the list shrank after it was counted. The answer arrives
        // unsigned, hence the cast before comparing.
        if (!SendMessageTimeoutW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                                 5000, &length) ||
            static_cast<LRESULT>(length) == LB_ERR) {
            return Fail("cannot read item " + std::to_string(index));
        }
        if (length >= buffer.size()) length = buffer.size() - 1;
        Print(Quoted(Narrow(std::wstring_view(buffer.data(), length))) + "\n");
    }
    return 0;
}

int SetTextCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND control = window ? Control(window, a[1]) : nullptr;
    if (!control) return 1;
    return WriteWindowText(control, a[2]) ? 0 : Fail("control " + Narrow(a[1]) + " took no text");
}

int ClickCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND button = window ? Control(window, a[1]) : nullptr;
    if (!button) return 1;
    // A posted click reports only that it was queued, so a disabled button has to be detected
    // beforehand. Status 0 does not mean that the program has handled the click.
    if (!IsWindowEnabled(button)) return Fail("button " + Narrow(a[1]) + " is disabled");
    // Posted: a click that opens a modal window would keep a sent message from returning.
    return PostMessageW(button, BM_CLICK, 0, 0) ? 0 : Fail("cannot post the click");
}

// Presses a button of a window that closes on it (a message box), and waits until that very window
// is gone: a box of the same caption and text that comes again afterwards is another window.
int ClickClosesCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND button = window ? Control(window, a[1]) : nullptr;
    if (!button) return 1;
    if (!IsWindowEnabled(button)) return Fail("button " + Narrow(a[1]) + " is disabled");
    if (!PostMessageW(button, BM_CLICK, 0, 0)) return Fail("cannot post the click");
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ParseSeconds(a, 2) * 1000.0);
    while (IsWindow(window)) {
        if (GetTickCount64() >= deadline) return Fail(Quoted(Narrow(a[0])) + " did not close");
        Sleep(50);
    }
    return 0;
}

int FocusCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    HWND control = window ? Control(window, a[1]) : nullptr;
    if (!control) return 1;
    // SetFocus does not reach into another process's thread, so the dialog is asked to move its
    // own focus. TRUE says that the first parameter is a control handle rather than a direction.
    PostMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(DefaultTimeout() * 1000.0);
    // The request is only queued, so success is taken from the focus actually arriving.
    while (FocusOf(window) != control) {
        if (GetTickCount64() >= deadline) return Fail("control " + Narrow(a[1]) + " did not take the focus");
        Sleep(20);
    }
    return 0;
}

int GetFocusCommand(const Arguments& a) {
    HWND window = Window(a[0]);
    if (!window) return 1;
    Print(std::to_string(ControlId(window, FocusOf(window))) + "\n");
    return 0;
}

int KeyCommand(const Arguments& a) {
    WPARAM key = 0;
    if (!VirtualKey(a[1], key)) {
        Fail("unknown key " + Narrow(a[1]));
        return 2;
    }
    HWND window = Window(a[0]);
    if (!window) return 1;
    HWND target = FocusOf(window);
    // With no focus inside the window, the key goes to the window itself.
    if (!target) target = window;
    // Posted, so the key passes through the program's own message loop as a typed key does.
    const LPARAM down = 1;
    // Previous-state and transition bits (30 and 31) set, repeat count 1: a release.
    const LPARAM up = static_cast<LPARAM>(0xC0000001u);
    if (!PostMessageW(target, WM_KEYDOWN, key, down) || !PostMessageW(target, WM_KEYUP, key, up)) {
        return Fail("cannot post the key");
    }
    return 0;
}

int SysCommandCommand(const Arguments& a) {
    long command = 0;
    if (!ParseNumber(a[1], command) || command < 0) {
        Fail("bad system command " + Narrow(a[1]));
        return 2;
    }
    HWND window = Window(a[0]);
    if (!window) return 1;
    // Posted for the same reason as a click: a command that opens a modal window would hold a sent
    // message.
    return PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0) ? 0 : Fail("cannot post");
}

}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"wait-window", 1, 2, "CAPTION [SECONDS]", WaitWindowCommand},
        {"wait-gone", 1, 2, "CAPTION [SECONDS]", WaitGoneCommand},
        {"list-windows", 0, 0, "  (class, caption, and \"foreground\" for the active one)", ListWindowsCommand},
        {"window-rect", 1, 1, "CAPTION  (prints X Y WIDTH HEIGHT)", WindowRectCommand},
        {"work-area", 1, 1, "CAPTION  (of the window's monitor: X Y WIDTH HEIGHT)", WorkAreaCommand},
        {"move-window", 3, 3, "CAPTION X Y", MoveWindowCommand},
        {"get-text", 2, 2, "CAPTION ID", GetTextCommand},
        {"wait-text", 3, 4, "CAPTION ID TEXT [SECONDS]", WaitTextCommand},
        {"list-texts", 1, 1, "CAPTION", ListTextsCommand},
        {"wait-tree-selection", 1, 2, "CAPTION [SECONDS]  (an item below the root selected)", WaitTreeSelectionCommand},
        {"list-items", 2, 2, "CAPTION ID", ListItemsCommand},
        {"set-text", 3, 3, "CAPTION ID TEXT", SetTextCommand},
        {"click", 2, 2, "CAPTION ID", ClickCommand},
        {"click-closes", 2, 3, "CAPTION ID [SECONDS]  (presses, then waits until that window is gone)", ClickClosesCommand},
        {"focus", 2, 2, "CAPTION ID", FocusCommand},
        {"get-focus", 1, 1, "CAPTION", GetFocusCommand},
        {"key", 2, 2, "CAPTION ENTER|ESCAPE|TAB|SPACE|CHAR|VK", KeyCommand},
        {"sys-command", 2, 2, "CAPTION N", SysCommandCommand},
    };
    return commands;
}

}  // namespace windriver
