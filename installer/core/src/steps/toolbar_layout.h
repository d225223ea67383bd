#pragma once
// Merges missing toolbar entries into the host application's layout file
// (target folder + "TOOLBARS\BarInfo.txt").
#include <string>
#include <vector>

#include "platform/file_in_use.h"
#include "toolbar_table.h"

namespace moravel {

// Path of the layout file below `targetFolder` (with or without its trailing separator).
std::string ToolbarLayoutPath(const std::string& targetFolder);

// Index of the first line that contains `key`, letter case ignored; -1 when none does.
int FindToolbarLine(const std::string& key, const std::vector<std::string>& lineList);

// Appends a line for every row of `table` (up to its end row) that no line holds, in table
// order and in the style each group already uses. Returns the number of lines appended.
int AppendMissingToolbarLines(std::vector<std::string>& lineList, const ToolbarRow* table = ToolbarTable);

// The lines of the layout file at `path` as the merge sees them (trimmed, blank ones dropped);
// false when it cannot be opened. Reads only.
bool ReadLayoutLines(const std::string& path, std::vector<std::string>& lines);

enum class LayoutUpdate {
    Missing,    // there is no layout file: nothing to do
    Unchanged,  // no row was missing: the file was not written
    Rewritten,  // missing rows were appended
    Failed,     // an existing layout could not be opened or written, or is reached through a link
};

// Opens the layout file (it must exist), and rewrites it with CR LF line ends when rows were
// missing; an untouched file stays byte for byte. The new content is written whole under a name
// of its own beside the layout and then replaces it, so the layout is always either the former
// or the new one. A layout whose name is a link, or whose folder leads out of the target folder
// through one, is not touched. On failure `reason` (when given) receives the file and why:
// "TOOLBARS\BarInfo.txt: Access is denied.". Its open and its replacement are retried while
// another program holds the layout for a moment; `retries` hears of each retry.
LayoutUpdate UpdateLayoutFile(const std::string& targetFolder, std::string* reason = nullptr,
                              const platform::RetryNote& retries = {});

// The same; true when the file could be opened and, if it needed a rewrite, was rewritten.
bool UpdateToolbarLayout(const std::string& targetFolder);

}  // namespace moravel
