/*
 * Finds windows by listing them afresh and comparing captions, and waits by repeating that search.
 * The enumeration callbacks append to a vector passed through their LPARAM, and PollUntil drives
 * both waits. The handles belong to other programs and can become stale as soon as they are
 * returned.
 */
#include "window_search.h"

namespace windriver {
namespace {

BOOL CALLBACK CollectVisible(HWND window, LPARAM data) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    // TRUE keeps the enumeration going; FALSE would end the list early.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

constexpr DWORD kPollMs = 50;

template <typename Done>
bool PollUntil(double seconds, Done done) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
    for (;;) {
        // Tested before the deadline, so even 0 seconds gives one check, and the last sleep is
        // followed by another.
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollMs);
    }
}

}  // namespace

std::wstring CaptionOf(HWND window) {
    // Another process's caption: GetWindowTextW takes it from the window manager's copy.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 64, L'\0');
    // The caption can change after its length was asked; the 64 extra characters hold the
    // terminator and some growth, and a longer caption is cut.
    const int length = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return std::wstring(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::vector<HWND> VisibleWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> ChildWindows(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND FindVisibleWindow(const std::wstring& caption) {
    for (HWND window : VisibleWindows()) {
        if (CaptionOf(window) == caption) return window;
    }
    return nullptr;
}

HWND WaitForWindow(const std::wstring& caption, double seconds) {
    HWND found = nullptr;
    // The assignment keeps the last search result, so a timeout leaves null.
    PollUntil(seconds, [&] { return (found = FindVisibleWindow(caption)) != nullptr; });
    return found;
}

bool WaitUntilGone(const std::wstring& caption, double seconds) {
    // A window that is merely hidden or renamed counts as gone too.
    return PollUntil(seconds, [&] { return FindVisibleWindow(caption) == nullptr; });
}

}  // namespace windriver
