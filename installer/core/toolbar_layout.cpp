#include "toolbar_layout.h"

#include <cstddef>
#include <string_view>

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/text_file.h"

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

// The whole file as text mode delivers it, kept so that a failed rewrite can put it back.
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

bool WriteFileDurably(const std::string& path, const std::string& text) {
    platform::TextFile file;
    return file.OpenForWrite(path) && file.WriteText(text) && file.FlushText();
}

bool ReplaceContent(platform::TextFile& file, const std::string& text) {
    return file.EmptyAndRewind() && file.WriteText(text) && file.FlushText();
}

std::string BackupPath(const std::string& path) { return path + ".bak"; }

// The copy is written under another name and renamed when complete, so a copy that exists is
// always whole: the next run can trust it even when this one is killed half-way.
bool WriteBackup(const std::string& backupPath, const std::string& former) {
    const std::string partPath = backupPath + ".part";
    if (!WriteFileDurably(partPath, former) || !platform::ReplaceFile(partPath, backupPath)) {
        platform::Unlink(partPath);
        return false;
    }
    return true;
}

// A copy left beside the layout file means a rewrite was cut short (the process was killed):
// the copy holds the former layout, which goes back in before anything else happens.
bool RecoverInterruptedRewrite(platform::TextFile& file, const std::string& backupPath, std::string& former) {
    platform::TextFile backup;
    if (!backup.OpenForRead(backupPath)) {
        return true;  // no copy: the last rewrite finished
    }
    former = ReadAllText(backup);
    backup.Close();
    if (!ReplaceContent(file, former)) {
        return false;  // the copy stays for the next run
    }
    platform::Unlink(backupPath);
    return true;
}

// Rewrites the open layout file with `merged`. A copy of the former content is put beside it
// first, so the layout survives even a rewrite that stops half-way; when the rewrite fails the
// former content goes back in and the copy is dropped. The file itself stays open, ours alone.
bool RewriteKeepingFormer(platform::TextFile& file, const std::string& path, const std::string& former,
                          const std::string& merged) {
    const std::string backupPath = BackupPath(path);
    if (!WriteBackup(backupPath, former)) {
        return false;  // nothing touched yet
    }
    if (ReplaceContent(file, merged)) {
        platform::Unlink(backupPath);
        return true;
    }
    if (ReplaceContent(file, former)) {
        platform::Unlink(backupPath);
    }
    return false;
}

}  // namespace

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

bool UpdateToolbarLayout(const std::string& targetFolder) {
    const std::string path = ToolbarLayoutPath(targetFolder);
    platform::TextFile file;
    if (!file.OpenForUpdate(path)) {
        return false;
    }
    std::string former = ReadAllText(file);
    if (!RecoverInterruptedRewrite(file, BackupPath(path), former)) {
        file.Close();
        return false;
    }
    std::vector<std::string> lines = KeptLines(former);
    if (AppendMissingToolbarLines(lines) == 0) {
        file.Close();  // nothing missing: the file is not written at all
        return true;
    }
    std::string merged;
    for (const std::string& line : lines) {
        merged += line;
        merged += '\n';
    }
    const bool rewritten = RewriteKeepingFormer(file, path, former, merged);
    file.Close();
    return rewritten;
}
