#pragma once
// Texts between the command line (UTF-8), our output (UTF-8) and windows of another process.
#include <string>
#include <string_view>

#include <windows.h>

namespace windriver {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The text of a window of any process: one WM_GETTEXT into a large buffer, since asking for the
// length first races with a program that changes the text. False when the window does not answer.
bool ReadWindowText(HWND window, std::string& utf8);
bool WriteWindowText(HWND window, const std::wstring& text);
std::string ClassNameOf(HWND window);

// In double quotes, with \" \\ \r \n \t escaped: one line whatever the text holds.
std::string Quoted(std::string_view utf8);

// Writes UTF-8 to standard output (binary mode: see main).
void Print(std::string_view utf8);

}  // namespace windriver
