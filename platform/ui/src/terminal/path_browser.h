#pragma once
// The folder picker and the file-open dialog of the terminal: a browser over the file system.
// Arrows move through the entries, Enter opens a folder (".." goes up) or, for files, chooses
// the file; the path line can also be typed into. OK takes the path line, Cancel or Escape
// gives up.
#include <string>
#include <string_view>

namespace ui::terminal {

enum class BrowseFor { Folder, File };

// `path` (locale encoding) holds the initial folder, possibly empty, and receives the choice.
// `utf8Title` is shown above the path line. True when something was chosen.
bool RunPathBrowser(BrowseFor what, std::string_view utf8Title, std::string& path);

}  // namespace ui::terminal
