#pragma once
// The command file "command.mrv" of a package: line rules shared by every reader.
#include <string>
#include <string_view>

inline constexpr char kCommandFileName[] = "command.mrv";

// Path of the command file of the package in `packageFolder`.
std::string CommandFilePath(const std::string& packageFolder);

// A keyword line begins with ':' and carries `keyword` when its upper-cased form contains it
// anywhere. `upperLine` is the line already upper-cased.
bool LineHasKeyword(std::string_view upperLine, std::string_view keyword);

// Deletes the plain files directly in `folder`, a subfolder of the package's `filesFolder`;
// subfolders, their contents and the folder stay. Nothing happens when the folder is missing; a
// file that cannot be deleted stays. Links are never followed out of `filesFolder` nor deleted:
// returns the number of names passed over for that reason (a folder that leads out through a
// link counts once).
int ClearPackageFolder(const std::string& folder, const std::string& filesFolder);
