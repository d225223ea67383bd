#pragma once
// Finding the windows of the program under test by their exact caption.
#include <string>
#include <vector>

#include <windows.h>

namespace windriver {

// A top-level window's caption (read without sending the window a message).
std::wstring CaptionOf(HWND window);

// The topmost visible top-level window with exactly this caption; null when there is none.
HWND FindVisibleWindow(const std::wstring& caption);
// Waits up to `seconds` for such a window.
HWND WaitForWindow(const std::wstring& caption, double seconds);
// Waits up to `seconds` until no visible window has this caption.
bool WaitUntilGone(const std::wstring& caption, double seconds);

// Visible top-level windows in Z order, topmost first.
std::vector<HWND> VisibleWindows();
// Every window inside `window` (children and their children), in Z order (a dialog's tab order).
std::vector<HWND> ChildWindows(HWND window);

}  // namespace windriver
