// The line checks of the package check: the command file is read as each of the installer's
// three readers reads it, and a line is judged by what every reader makes of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "moravel/command_file.h"
#include "package_check_parts.h"
#include "platform/mbstring.h"
#include "relative_path.h"

namespace moravel::check_detail {
namespace {

enum class Reader { Main, Registry, Deletion };
enum class Takes { Nothing, OneLine, FourLines, Block };

// Every keyword of the command file, in the order in which its reader tests them: the first one
// a keyword line contains decides for that reader.
struct KeywordRow {
    std::string_view keyword;
    Reader reader;
    Takes takes;
    std::string_view end;       // a block's end keyword, found only where it stands in upper case
    std::string_view dataName;  // what a line it takes is to the run
};

constexpr KeywordRow kKeywords[] = {
    {":WIN32", Reader::Main, Takes::Nothing, {}, {}},
    {":X64", Reader::Main, Takes::Nothing, {}, {}},
    {":END_MESSAGE_OFF", Reader::Main, Takes::Nothing, {}, {}},
    {":DIR", Reader::Main, Takes::OneLine, {}, "the registry location"},
    {":CHECK_FILE", Reader::Main, Takes::OneLine, {}, "the check file"},
    {":VELM_TOOLBAR", Reader::Main, Takes::Nothing, {}, {}},
    {":EMPTY_DIR_LIST_START", Reader::Main, Takes::Block, ":EMPTY_DIR_LIST_END", "a folder to empty"},
    {":REG_ENTRY", Reader::Registry, Takes::FourLines, {}, {}},
    {":DEL_START", Reader::Deletion, Takes::Block, ":DEL_END", "a file to delete"},
};

constexpr Reader kReaders[] = {Reader::Main, Reader::Registry, Reader::Deletion};

// The four lines after ":REG_ENTRY".
constexpr std::string_view kRegistryLineNames[] = {"the root key", "the key path", "the value name", "the value text"};

// Root keys as a registry line must name them: case-sensitive, the first of this order wins.
constexpr std::string_view kRootKeyNames[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",       "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_PERFORMANCE_TEXT", "HKEY_PERFORMANCE_NLSTEXT", "HKEY_CURRENT_CONFIG",
    "HKEY_DYN_DATA",
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What the registry reader puts the target folder for (its first occurrence, exact case); the
// folder text it stands for already ends with a separator.
constexpr std::string_view kTargetDirPlaceholder = "[TARGETDIR]";

const char* ReaderName(Reader reader) {
    switch (reader) {
        case Reader::Main:
            return "the main reader";
        case Reader::Registry:
            return "the registry reader";
        case Reader::Deletion:
            return "the deletion reader";
    }
    return "";
}

std::string Str(std::string_view text) { return std::string(text); }
std::string LineNo(int line) { return std::to_string(line); }

// The readers' own keyword-line rule.
bool Carries(std::string_view upperLine, std::string_view keyword) { return LineHasKeyword(upperLine, keyword); }

const KeywordRow* FirstKeyword(std::string_view upperLine, Reader reader) {
    for (const KeywordRow& row : kKeywords) {
        if (row.reader == reader && Carries(upperLine, row.keyword)) return &row;
    }
    return nullptr;
}

std::vector<const KeywordRow*> KeywordsOfReader(std::string_view upperLine, Reader reader) {
    std::vector<const KeywordRow*> rows;
    for (const KeywordRow& row : kKeywords) {
        if (row.reader == reader && Carries(upperLine, row.keyword)) rows.push_back(&row);
    }
    return rows;
}

// What one reader makes of one line.
enum class Role { Ordinary, Keyword, Data, BlockLine, BlockEnd };
struct LineRole {
    Role role = Role::Ordinary;
    const KeywordRow* row = nullptr;  // the line's keyword, or the keyword that took the line
    int owner = 0;                    // the keyword line that took it
    int dataIndex = 0;                // data lines: 1 for the first line after the keyword
    int taken = 0;                    // keyword lines: how many lines the keyword took
    bool closed = false;              // block keyword lines: the end line was found
};
using Roles = std::vector<LineRole>;

// Reads the lines as `reader` does: keyword lines, the data lines they take, blocks up to their
// end line (or the end of the file).
Roles ReadAs(Reader reader, const std::vector<std::string>& lines) {
    const std::size_t count = lines.size();
    Roles roles(count);
    for (std::size_t i = 0; i < count; ++i) {
        const KeywordRow* row = FirstKeyword(platform::ToUpper(lines[i]), reader);
        if (row == nullptr) continue;
        const int owner = static_cast<int>(i) + 1;
        LineRole& keyword = roles[i];
        keyword.role = Role::Keyword;
        keyword.row = row;
        keyword.owner = owner;
        if (row->takes == Takes::OneLine || row->takes == Takes::FourLines) {
            const int wanted = row->takes == Takes::OneLine ? 1 : 4;
            for (int k = 1; k <= wanted && i + 1 < count; ++k) {
                roles[++i] = LineRole{Role::Data, row, owner, k, 0, false};
                ++keyword.taken;
            }
        } else if (row->takes == Takes::Block) {
            while (i + 1 < count) {
                ++i;
                // Block lines are not upper-cased: only the end keyword in capitals ends a block.
                if (platform::FindString(lines[i], row->end) != platform::npos) {
                    roles[i] = LineRole{Role::BlockEnd, row, owner, 0, 0, false};
                    keyword.closed = true;
                    break;
                }
                roles[i] = LineRole{Role::BlockLine, row, owner, 0, 0, false};
                ++keyword.taken;
            }
        }
    }
    return roles;
}

// "the registry location of :DIR on line 3", "a file to delete in the :DEL_START block of line 7".
std::string TakenAs(const LineRole& role) {
    if (role.role == Role::Data) {
        const std::string_view name =
            role.row->reader == Reader::Registry ? kRegistryLineNames[role.dataIndex - 1] : role.row->dataName;
        return Str(name) + " of " + Str(role.row->keyword) + " on line " + LineNo(role.owner);
    }
    return Str(role.row->dataName) + " in the " + Str(role.row->keyword) + " block of line " + LineNo(role.owner);
}

class LineChecker {
public:
    LineChecker(const std::vector<std::string>& lines, std::vector<CheckFinding>& findings)
        : lines_(lines), findings_(findings), misread_(lines.size(), false) {
        for (Reader reader : kReaders) roles_.push_back(ReadAs(reader, lines));
    }

    void Run(CommandFileNames& names) {
        CheckByteOrderMark();
        for (std::size_t i = 0; i < lines_.size(); ++i) CheckLine(i);
        CheckKeywordLines();
        CollectNames(names);
    }

private:
    const LineRole& RoleOf(Reader reader, std::size_t i) const { return roles_[static_cast<std::size_t>(reader)][i]; }
    void Error(std::size_t i, std::string text) {
        AddFinding(findings_, Number(i), FindingSeverity::Error, std::move(text));
    }
    void Warning(std::size_t i, std::string text) {
        AddFinding(findings_, Number(i), FindingSeverity::Warning, std::move(text));
    }
    static int Number(std::size_t i) { return static_cast<int>(i) + 1; }

    void CheckByteOrderMark() {
        if (lines_.empty() || lines_[0].compare(0, kByteOrderMark.size(), kByteOrderMark) != 0) return;
        const std::string rest = lines_[0].substr(kByteOrderMark.size());
        const std::string upper = platform::ToUpper(rest);
        for (Reader reader : kReaders) {
            if (const KeywordRow* row = FirstKeyword(upper, reader)) {
                Error(0, "a byte-order mark hides " + Str(row->keyword) + " on the first line: no reader sees it; " +
                             "save the file without the mark");
                return;
            }
        }
        Warning(0, "the file begins with a byte-order mark: a keyword on the first line would be hidden");
    }

    void CheckLine(std::size_t i) {
        const std::string& line = lines_[i];
        const LineRole* taker = nullptr;     // a reader that takes the line as data or block line
        std::vector<Reader> keywordReaders;  // readers that take it as a keyword line
        bool endsBlock = false;
        for (Reader reader : kReaders) {
            const LineRole& role = RoleOf(reader, i);
            if ((role.role == Role::Data || role.role == Role::BlockLine) && taker == nullptr) taker = &role;
            if (role.role == Role::Keyword) keywordReaders.push_back(reader);
            if (role.role == Role::BlockEnd) endsBlock = true;
        }
        if (taker != nullptr) {
            misread_[i] = CheckTakenLine(i, *taker, keywordReaders);
        } else if (!keywordReaders.empty()) {
            CheckKeywordLine(i, keywordReaders);
        } else if (!endsBlock && (i > 0 || line.compare(0, kByteOrderMark.size(), kByteOrderMark) != 0)) {
            CheckOrdinaryLine(i);
        }
    }

    // A line some reader takes as a data line or block line. True when it was misread (a keyword
    // line or an end line that failed), so that it is judged no further as a name.
    bool CheckTakenLine(std::size_t i, const LineRole& taker, const std::vector<Reader>& keywordReaders) {
        const std::string& line = lines_[i];
        const std::string upper = platform::ToUpper(line);
        if (taker.role == Role::BlockLine && platform::FindString(upper, taker.row->end) != platform::npos) {
            Error(i, Quoted(line) + " does not end the " + Str(taker.row->keyword) + " block of line " +
                         LineNo(taker.owner) + " (only " + Str(taker.row->end) +
                         " in upper case does); it is taken as " + Str(taker.row->dataName));
            return true;
        }
        if (!keywordReaders.empty()) {
            const LineRole& other = RoleOf(keywordReaders.front(), i);
            Error(i, Quoted(line) + " is " + TakenAs(taker) + ", and " + ReaderName(keywordReaders.front()) +
                         " also takes it as " + Str(other.row->keyword));
            return true;
        }
        for (Reader reader : kReaders) {
            const std::vector<const KeywordRow*> rows = KeywordsOfReader(upper, reader);
            if (!rows.empty()) {
                Error(i, Quoted(line) + " is taken as " + TakenAs(taker) + ", not as " + Str(rows.front()->keyword));
                return true;
            }
        }
        return false;
    }

    // A line that one reader or more take as a keyword line.
    void CheckKeywordLine(std::size_t i, const std::vector<Reader>& keywordReaders) {
        const std::string& line = lines_[i];
        const std::string upper = platform::ToUpper(line);
        if (keywordReaders.size() > 1) {
            std::string text = Quoted(line) + " is a keyword line to more than one reader:";
            for (std::size_t k = 0; k < keywordReaders.size(); ++k) {
                text += (k == 0 ? " " : " and ") + Str(RoleOf(keywordReaders[k], i).row->keyword) + " to " +
                        ReaderName(keywordReaders[k]);
            }
            Error(i, text);
            return;
        }
        const std::vector<const KeywordRow*> rows = KeywordsOfReader(upper, keywordReaders.front());
        if (rows.size() > 1) {
            Error(i, Quoted(line) + " holds " + Str(rows[0]->keyword) + " and " + Str(rows[1]->keyword) + "; only " +
                         Str(rows[0]->keyword) + " counts");
            return;
        }
        std::string trimmed = upper;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
        if (trimmed != rows.front()->keyword) {
            Warning(i, Quoted(line) + " counts as " + Str(rows.front()->keyword) +
                           " (a keyword counts anywhere in the line)");
        }
    }

    // A line no reader takes: plain lines are ignored silently, keyword-like ones are traps.
    void CheckOrdinaryLine(std::size_t i) {
        const std::string& line = lines_[i];
        const std::string upper = platform::ToUpper(line);
        if (!upper.empty() && upper[0] == ':') {
            for (const KeywordRow& row : kKeywords) {
                if (row.takes == Takes::Block && platform::FindString(upper, row.end) != platform::npos) {
                    Warning(i, Quoted(line) + " stands outside a " + Str(row.keyword) + " block and is ignored");
                    return;
                }
            }
            Error(i, Quoted(line) + " is no keyword that Moravel knows; the line is ignored");
            return;
        }
        const std::size_t first = upper.find_first_not_of(" \t");
        if (first != std::string::npos && first > 0 && upper[first] == ':') {
            const std::string_view rest = std::string_view(upper).substr(first);
            for (Reader reader : kReaders) {
                if (const KeywordRow* row = FirstKeyword(rest, reader)) {
                    Error(i, Quoted(line) + " begins with a blank, so it is no keyword line and " + Str(row->keyword) +
                                 " is ignored");
                    return;
                }
            }
        }
    }

    void CheckKeywordLines() {
        int lastDir = 0;
        int lastCheckFile = 0;
        int win32 = 0;
        int x64 = 0;
        for (Reader reader : kReaders) {
            for (std::size_t i = 0; i < lines_.size(); ++i) {
                const LineRole& role = RoleOf(reader, i);
                if (role.role != Role::Keyword) continue;
                const KeywordRow& row = *role.row;
                if (row.keyword == ":WIN32" && win32 == 0) win32 = Number(i);
                if (row.keyword == ":X64" && x64 == 0) x64 = Number(i);
                if (row.keyword == ":DIR") Repeated(i, lastDir);
                if (row.keyword == ":CHECK_FILE") Repeated(i, lastCheckFile);
                if (row.takes == Takes::OneLine) CheckOneLine(i, role);
                if (row.takes == Takes::FourLines) CheckRegistryEntry(i, role);
                if (row.takes == Takes::Block && !role.closed) {
                    Warning(i, "the " + Str(row.keyword) + " block has no " + Str(row.end) +
                                   " line; it runs to the end of the file");
                }
            }
        }
        if (win32 != 0 && x64 != 0) {
            const int later = win32 > x64 ? win32 : x64;
            AddFinding(findings_, later, FindingSeverity::Error,
                       "the package declares both :X64 (line " + LineNo(x64) + ") and :WIN32 (line " + LineNo(win32) +
                           "): it counts as 64-bit only and is refused on 32-bit Windows");
        }
    }

    void Repeated(std::size_t i, int& last) {
        if (last != 0) {
            Warning(i, Quoted(lines_[i]) + " again: its value replaces the one of line " + LineNo(last));
        }
        last = Number(i);
    }

    void CheckOneLine(std::size_t i, const LineRole& role) {
        if (role.taken == 0) {
            Error(i, Quoted(lines_[i]) + " is the last line: it has no data line, so " + Str(role.row->dataName) +
                         " becomes empty");
        } else if (lines_[i + 1].empty()) {
            Warning(i + 1, "the line after " + Str(role.row->keyword) + " is empty, so " + Str(role.row->dataName) +
                               " is empty");
        }
    }

    void CheckRegistryEntry(std::size_t i, const LineRole& role) {
        if (role.taken < 4) {
            Error(i,
                  "the " + Str(role.row->keyword) + " block is cut short by the end of the file: nothing is written");
        }
        if (role.taken == 4) CheckTargetDirSeparator(i + 4);
        if (role.taken < 1) return;
        const std::string& rootLine = lines_[i + 1];
        std::vector<std::string_view> named;
        for (std::string_view name : kRootKeyNames) {
            if (platform::FindString(rootLine, name) != platform::npos) named.push_back(name);
        }
        if (named.empty()) {
            Error(i + 1, Quoted(rootLine) + " names no root key (such as HKEY_CURRENT_USER, in upper case): " +
                             "the value cannot be written");
        } else if (named.size() > 1) {
            Warning(i + 1, Quoted(rootLine) + " names " + std::to_string(named.size()) + " root keys; " +
                               Str(named.front()) + " counts");
        }
    }

    // "[TARGETDIR]\bin": the folder text ends with a separator already, so the value gets two.
    void CheckTargetDirSeparator(std::size_t i) {
        const std::string& text = lines_[i];
        const std::size_t at = platform::FindString(text, kTargetDirPlaceholder);
        if (at == platform::npos) return;
        const std::size_t after = at + kTargetDirPlaceholder.size();
        if (after >= text.size() || (text[after] != '\\' && text[after] != '/')) return;
        const std::string meant = text.substr(0, after) + text.substr(after + 1);
        Warning(i, Quoted(text) + ": " + Str(kTargetDirPlaceholder) +
                       " already ends with a separator, so the value gets a doubled one; write " + Quoted(meant));
    }

    void CollectNames(CommandFileNames& names) {
        int effective = -1;  // the check file's value that wins: the data of the last :CHECK_FILE
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const LineRole& main = RoleOf(Reader::Main, i);
            const LineRole& deletion = RoleOf(Reader::Deletion, i);
            if (main.role == Role::Keyword && main.row->keyword == ":CHECK_FILE") effective = -1;
            if (misread_[i]) continue;
            if (main.role == Role::Data && main.row->keyword == ":CHECK_FILE") {
                effective = static_cast<int>(names.checkFiles.size());
                names.checkFiles.push_back({Number(i), lines_[i]});
                CheckName(i, main, "the target folder", false);
            }
            if (main.role == Role::BlockLine) {
                names.emptiedFolders.push_back({Number(i), lines_[i]});
                CheckName(i, main, "the files folder", true);
            }
            if (deletion.role == Role::BlockLine) {
                names.deletedFiles.push_back({Number(i), lines_[i]});
                CheckName(i, deletion, "the target folder", true);
                if (lines_[i].find_first_of("*?") != std::string::npos) {
                    Warning(i, Quoted(lines_[i]) + ": wildcards are not expanded, so no file is deleted for it");
                }
            }
        }
        if (effective >= 0) names.checkFile = &names.checkFiles[static_cast<std::size_t>(effective)];
    }

    void CheckName(std::size_t i, const LineRole& role, const char* folder, bool passedOver) {
        const std::string& name = lines_[i];
        if (name.empty()) {
            if (passedOver) Warning(i, "an empty line in the " + Str(role.row->keyword) + " block names nothing");
            return;  // an empty check file has its own finding
        }
        if (!IsContainedRelativePath(name)) {
            Error(i, Quoted(name) + " leaves " + folder + "; " +
                         (passedOver ? "the run passes it over" : "the check looks outside the target folder"));
        } else if (!CodePageHolds(name)) {
            Error(i, "the system's code page cannot hold " + Quoted(name) + ", so no file has this name");
        }
    }

    const std::vector<std::string>& lines_;
    std::vector<CheckFinding>& findings_;
    std::vector<bool> misread_;  // per line: a keyword line or end line taken as data
    std::vector<Roles> roles_;   // one per reader, in the order of kReaders
};

}  // namespace

void CheckCommandLines(const std::vector<std::string>& lines, std::vector<CheckFinding>& findings,
                       CommandFileNames& names) {
    LineChecker(lines, findings).Run(names);
}

}  // namespace moravel::check_detail
