#include "moravel/command_file.h"

#include <cstddef>

#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace moravel {

namespace {

// Walks the lines of the file for one reader.
class LineCursor {
public:
    explicit LineCursor(const std::vector<std::string>& lines) : lines_(lines) {}
    // Next line; false (with `line` empty) at the end of the file.
    bool Next(std::string& line) {
        const std::string* next = Next();
        line = next != nullptr ? *next : std::string();
        return next != nullptr;
    }
    // The same without a copy; null at the end of the file.
    const std::string* Next() { return next_ < lines_.size() ? &lines_[next_++] : nullptr; }

private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
};

// The lines of a block up to the first one holding `endMark` as written (block lines are not
// upper-cased), which ends the block and is not part of it; or to the end of the file.
std::vector<std::string> ReadBlock(LineCursor& cursor, std::string_view endMark) {
    std::vector<std::string> block;
    while (const std::string* line = cursor.Next()) {
        if (platform::FindString(*line, endMark) != platform::npos) {
            break;
        }
        block.push_back(*line);
    }
    return block;
}

// Calls `onKeywordLine(upperLine)` for each keyword line the reader meets; the callback takes its
// data lines from the cursor, so they are never keyword lines to this reader.
template <typename OnKeywordLine>
void ScanKeywordLines(LineCursor& cursor, OnKeywordLine onKeywordLine) {
    while (const std::string* line = cursor.Next()) {
        // Upper-casing leaves the leading ':' as it is: only keyword lines need it.
        if (!line->empty() && (*line)[0] == ':') {
            onKeywordLine(platform::ToUpper(*line));
        }
    }
}

void ReadMainKeywords(const std::vector<std::string>& lines, CommandFile& file) {
    LineCursor cursor(lines);
    ScanKeywordLines(cursor, [&](const std::string& line) {
        // The first keyword of this order that the line contains decides.
        if (LineHasKeyword(line, ":WIN32")) {
            file.win32Package = true;
        } else if (LineHasKeyword(line, ":X64")) {
            file.x64Package = true;
        } else if (LineHasKeyword(line, ":END_MESSAGE_OFF")) {
            file.endMessageOff = true;
        } else if (LineHasKeyword(line, ":DIR")) {
            cursor.Next(file.installKeyPath);  // empty at the end of the file
        } else if (LineHasKeyword(line, ":CHECK_FILE")) {
            cursor.Next(file.checkFile);
        } else if (LineHasKeyword(line, ":VELM_TOOLBAR")) {
            file.toolbarUpdate = true;
        } else if (LineHasKeyword(line, ":EMPTY_DIR_LIST_START")) {
            file.emptyFolderBlocks.push_back(ReadBlock(cursor, ":EMPTY_DIR_LIST_END"));
        }
    });
}

void ReadRegistryEntries(const std::vector<std::string>& lines, CommandFile& file) {
    LineCursor cursor(lines);
    ScanKeywordLines(cursor, [&](const std::string& line) {
        if (!LineHasKeyword(line, ":REG_ENTRY")) {
            return;
        }
        RegistryEntryLines entry;
        if (cursor.Next(entry.rootLine) && cursor.Next(entry.keyPath) && cursor.Next(entry.valueName) &&
            cursor.Next(entry.valueText)) {
            file.registryEntries.push_back(std::move(entry));
        }
    });
}

void ReadDeletionBlocks(const std::vector<std::string>& lines, CommandFile& file) {
    LineCursor cursor(lines);
    ScanKeywordLines(cursor, [&](const std::string& line) {
        if (LineHasKeyword(line, ":DEL_START")) {
            file.deletionBlocks.push_back(ReadBlock(cursor, ":DEL_END"));
        }
    });
}

}  // namespace

std::string CommandFilePath(const std::string& packageFolder) {
    return packageFolder + platform::PathSeparator() + kCommandFileName;
}

bool LineHasKeyword(std::string_view upperLine, std::string_view keyword) {
    return !upperLine.empty() && upperLine[0] == ':' && platform::FindString(upperLine, keyword) != platform::npos;
}

CommandFile ParseCommandFile(const std::vector<std::string>& lines, unsigned readers) {
    CommandFile file;
    if ((readers & kMainReader) != 0) {
        ReadMainKeywords(lines, file);
    }
    if ((readers & kRegistryReader) != 0) {
        ReadRegistryEntries(lines, file);
    }
    if ((readers & kDeletionReader) != 0) {
        ReadDeletionBlocks(lines, file);
    }
    return file;
}

bool ReadCommandFile(const std::string& path, CommandFile& file, unsigned readers) {
    file = CommandFile();
    platform::TextFile text;
    if (!text.OpenForRead(path)) {
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (text.ReadLine(line)) {
        lines.push_back(line);
    }
    text.Close();
    file = ParseCommandFile(lines, readers);
    return true;
}

}  // namespace moravel
