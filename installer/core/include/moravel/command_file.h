#pragma once
// The command file "command.mrv" of a package, read into a value (a run reads it twice: when the
// package is opened, and again just before the registry and deletion steps). Three readers scan the
// whole text, each knowing only its own keywords (the main keywords, ":REG_ENTRY", ":DEL_START"),
// so a data or block line of one reader is an ordinary line to the others; all of them follow
// one keyword-line rule and one block rule.
#include <string>
#include <string_view>
#include <vector>

namespace moravel {

inline constexpr char kCommandFileName[] = "command.mrv";

// The four lines after a ":REG_ENTRY" line, as written.
struct RegistryEntryLines {
    std::string rootLine;
    std::string keyPath;
    std::string valueName;
    std::string valueText;
};

struct CommandFile {
    // The main reader.
    bool win32Package = false;     // ":WIN32"
    bool x64Package = false;       // ":X64"
    bool endMessageOff = false;    // ":END_MESSAGE_OFF"
    bool toolbarUpdate = false;    // ":VELM_TOOLBAR"
    std::string installKeyPath;    // the line after the last ":DIR"
    std::string checkFile;         // the line after the last ":CHECK_FILE"
    // Lines of each ":EMPTY_DIR_LIST_START" block, without its end line, in file order.
    std::vector<std::vector<std::string>> emptyFolderBlocks;
    // The registry reader: complete blocks only (one cut short by the end of the file is dropped).
    std::vector<RegistryEntryLines> registryEntries;
    // The deletion reader: lines of each ":DEL_START" block, without its end line.
    std::vector<std::vector<std::string>> deletionBlocks;
};

// Path of the command file of the package in `packageFolder`.
std::string CommandFilePath(const std::string& packageFolder);

// A keyword line begins with ':' and carries `keyword` when its upper-cased form contains it
// anywhere. `upperLine` is the line already upper-cased.
bool LineHasKeyword(std::string_view upperLine, std::string_view keyword);

// The readers to run, or'ed: a step that needs one part of the file does not pay for the others
// (each reader scans every line, and lines may be megabytes long).
enum CommandFileReader : unsigned {
    kMainReader = 1u,
    kRegistryReader = 2u,
    kDeletionReader = 4u,
    kEveryReader = 7u,
};

// The value of a command file whose lines (as text mode delivers them, line ends cut) are `lines`;
// the parts of readers not asked for stay empty.
CommandFile ParseCommandFile(const std::vector<std::string>& lines, unsigned readers = kEveryReader);

// Reads the command file at `path` (Ctrl-Z ends it). False, with `file` reset, when it cannot be
// opened.
bool ReadCommandFile(const std::string& path, CommandFile& file, unsigned readers = kEveryReader);

}  // namespace moravel
