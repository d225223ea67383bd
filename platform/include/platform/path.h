#pragma once
// Path separators. Windows uses the backslash. On Linux the layer also accepts a backslash as a
// separator in every path it is given (command files are written for Windows) and builds '/'.
#include <string>
#include <string_view>

namespace platform {

char PathSeparator();             // '\\' on Windows, '/' on Linux
bool IsPathSeparator(char c);     // '\\' on Windows; '\\' or '/' on Linux
// The last whole character is a separator.
bool EndsWithSeparator(std::string_view path);
// `folder` with one separator appended when it is empty or does not end in one.
std::string WithTrailingSeparator(std::string folder);
// Position of the last separator, as a whole character; npos when there is none.
std::size_t LastSeparatorPosition(std::string_view path);
// The form the operating system takes (on Linux: every backslash becomes '/').
std::string NativePath(std::string_view path);
// Absolute form of `path`, relative to the current folder.
std::string AbsolutePath(const std::string& path);
// Whether the system can name `path` (as given) at all: Windows 259 characters in all (MAX_PATH
// less its terminator); Linux fewer than PATH_MAX bytes in all and at most NAME_MAX in each part.
bool WithinPathLimit(std::string_view path);

}  // namespace platform
