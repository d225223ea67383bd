#pragma once
#include <string>

namespace moravel {

// The folder of a file's path: everything before its last separator; empty when there is none.
// "C:\Pkg\Moravel.exe" gives "C:\Pkg", "C:\Moravel.exe" gives "C:".
std::string FolderOfPath(const std::string& path);

// The folder of the running executable, without a trailing separator: the package folder, which
// holds the command file, "files" and "NoUpdateFiles". Worked out afresh at every call.
std::string ModuleFolder();

}  // namespace moravel
