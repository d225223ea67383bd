#include "toolbar_layout.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "action_failures.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/encoding.h"
#include "platform/system_error.h"
#include "platform/text_file.h"

namespace moravel {

namespace {

enum class GroupStyle { Undecided, Old, New };

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// White space is ASCII only, and no second byte of a double-byte character is below 0x40, so
// trimming bytes never cuts a character.
std::string_view Trim(std::string_view line) {
    while (!line.empty() && IsWhiteSpace(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsWhiteSpace(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// The whole file as text mode delivers it.
std::string ReadAllText(platform::TextFile& file) {
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = file.ReadText(buffer, sizeof buffer)) > 0;) {
        text.append(buffer, got);
    }
    return text;
}

// The lines of `text`, trimmed; lines that are empty after trimming are dropped.
std::vector<std::string> KeptLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view trimmed = Trim(text.substr(0, end));
        if (!trimmed.empty()) {
            lines.emplace_back(trimmed);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string BuildLine(const ToolbarRow& row, GroupStyle style) {
    std::string line = row.key;
    line += " = ";
    if (style == GroupStyle::Old) {
        line += row.group == 0 ? "16, 15, " : "48, 15, ";
        line += row.bitmap;
    } else {
        line += "21, 21, ";
        line += row.newBitmap;
    }
    return line;
}

// Old or new, judged from the text behind the first comma; undecided for a line without one.
GroupStyle StyleOfLine(const std::string& line) {
    const std::size_t comma = platform::FindChar(line, ',');
    if (comma == platform::npos) {
        return GroupStyle::Undecided;
    }
    const std::string_view rest = std::string_view(line).substr(comma + 1);
    return platform::FindString(rest, "21") != platform::npos ? GroupStyle::New : GroupStyle::Old;
}

// A name beside the layout for the merged text that nothing else uses: only Moravel writes such
// names, and it never takes an existing file for one of its own.
std::string FreshPartName(const std::string& path) {
    for (unsigned n = 0;; ++n) {
        std::string candidate = path + ".moravel-new" + std::to_string(n);
        if (!platform::PathExists(candidate)) {
            return candidate;
        }
    }
}

// False with the system's reason in `why`, taken before the close can change it.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& why) {
    platform::TextFile file;
    platform::ClearLastError();
    const bool written = file.OpenForWrite(path) && file.WriteText(text) && file.FlushText();
    if (!written) why = SystemReason("cannot be written");
    file.Close();
    return written;
}

// "<file relative to the target>: <why>".
std::string FileReason(const std::string& targetFolder, const std::string& path, const std::string& why) {
    const std::string base = platform::WithTrailingSeparator(targetFolder);
    const std::string name = path.compare(0, base.size(), base) == 0 ? path.substr(base.size()) : path;
    return platform::AnsiToUtf8(platform::NativePath(name)) + ": " + why;
}

}  // namespace

bool ReadLayoutLines(const std::string& path, std::vector<std::string>& lines) {
    platform::TextFile file;
    if (!file.OpenForRead(path)) {
        return false;
    }
    lines = KeptLines(ReadAllText(file));
    file.Close();
    return true;
}

std::string ToolbarLayoutPath(const std::string& targetFolder) {
    return platform::WithTrailingSeparator(targetFolder) + "TOOLBARS\\BarInfo.txt";
}

int FindToolbarLine(const std::string& key, const std::vector<std::string>& lineList) {
    const std::string upperKey = platform::ToUpper(key);
    for (std::size_t i = 0; i < lineList.size(); ++i) {
        if (platform::FindString(platform::ToUpper(lineList[i]), upperKey) != platform::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AppendMissingToolbarLines(std::vector<std::string>& lineList, const ToolbarRow* table) {
    GroupStyle styles[2] = {GroupStyle::Undecided, GroupStyle::Undecided};
    int appended = 0;
    for (const ToolbarRow* row = table; row->group >= 0; ++row) {
        GroupStyle& style = styles[row->group == 0 ? 0 : 1];
        // Searches the growing list: a line appended for an earlier row may satisfy this one.
        const int found = FindToolbarLine(row->key, lineList);
        if (found < 0) {
            lineList.push_back(BuildLine(*row, style));
            ++appended;
        } else if (style == GroupStyle::Undecided) {
            style = StyleOfLine(lineList[static_cast<std::size_t>(found)]);
        }
    }
    return appended;
}

LayoutUpdate UpdateLayoutFile(const std::string& targetFolder, std::string* reason, const platform::RetryNote& retries) {
    const std::string path = ToolbarLayoutPath(targetFolder);
    if (!platform::PathExists(path)) {
        return LayoutUpdate::Missing;
    }
    const auto fail = [&](const std::string& file, const std::string& why) {
        if (reason != nullptr) *reason = FileReason(targetFolder, file, why);
        return LayoutUpdate::Failed;
    };
    // The installer runs with administrator rights: a link must not carry the write elsewhere.
    if (!platform::StaysInside(targetFolder, path)) {
        return fail(path, "a link leads out of the target folder");
    }
    // Opened for update although the rewrite goes through another name: a read-only or locked
    // layout stays as it is, and nobody else opens it while the merge is worked out.
    platform::TextFile file;
    platform::ClearLastError();
    // A read-only layout stays read-only however long one waits.
    const bool opened = platform::IsReadOnly(path) ? file.OpenForUpdate(path)
                                                   : platform::RetryBriefHolds([&] { return file.OpenForUpdate(path); }, retries);
    if (!opened) {
        return fail(path, SystemReason("cannot be opened"));
    }
    std::string former = ReadAllText(file);
    std::vector<std::string> lines = KeptLines(former);
    if (AppendMissingToolbarLines(lines) == 0) {
        file.Close();  // nothing missing: the file is not written at all
        return LayoutUpdate::Unchanged;
    }
    std::string merged;
    for (const std::string& line : lines) {
        merged += line;
        merged += '\n';
    }
    // The merged text goes whole under a name of our own and then takes the layout's place in
    // one step, so a run killed at any moment leaves either the old or the new layout.
    const std::string part = FreshPartName(path);
    std::string why;
    if (!WriteWholeFile(part, merged, why)) {
        platform::Unlink(part);
        return fail(part, why);
    }
    file.Close();  // Windows replaces no file that is still open
    platform::ClearLastError();
    if (!platform::ReplaceFileRetrying(part, path, retries)) {
        why = SystemReason("cannot be replaced");
        platform::Unlink(part);
        return fail(path, why);
    }
    return LayoutUpdate::Rewritten;
}

bool UpdateToolbarLayout(const std::string& targetFolder) {
    const LayoutUpdate result = UpdateLayoutFile(targetFolder);
    return result == LayoutUpdate::Unchanged || result == LayoutUpdate::Rewritten;
}

}  // namespace moravel
