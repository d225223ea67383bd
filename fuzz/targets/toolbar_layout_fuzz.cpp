// The toolbar layout update on arbitrary layout files. When no row is missing the file keeps
// every byte; otherwise it holds every former non-empty line, trimmed, in its order, then one
// line per missing row in its group's style, each ended by CR LF; which rows are missing and
// which style applies are decided here independently of the product. A second update then finds
// nothing missing. Nothing else is left in the folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/mbstring.h"
#include "toolbar_layout.h"

using namespace moravel;

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> KeptLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf;
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        if (!line.empty()) lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// Where `ascii` first occurs in `line` starting on a whole character, ASCII letter case ignored;
// npos when nowhere. A lead byte takes the next byte with it, whatever that byte is.
std::size_t FindOnCharacters(std::string_view line, std::string_view ascii) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + ascii.size() <= line.size();) {
        std::size_t k = 0;
        while (k < ascii.size() && lower(line[i + k]) == lower(ascii[k])) ++k;
        if (k == ascii.size()) return i;
        i += platform::IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
    }
    return std::string_view::npos;
}

// The merge as the layout's documentation states it, worked out here on its own: rows in table
// order; a row is present when a line so far (the former ones, then those appended) holds its
// key; each group takes the style of its first present row whose line has a comma ("21" after
// the first comma: new), new while none has decided.
std::vector<std::string> ExpectedMerge(std::vector<std::string> lines) {
    int style[2] = {0, 0};  // 0 undecided, 1 old, 2 new
    for (const ToolbarRow* row = ToolbarTable; row->group >= 0; ++row) {
        const int group = row->group == 0 ? 0 : 1;
        const std::string* found = nullptr;
        for (const std::string& line : lines) {
            if (FindOnCharacters(line, row->key) != std::string_view::npos) {
                found = &line;
                break;
            }
        }
        if (found == nullptr) {
            const bool old = style[group] == 1;
            lines.push_back(std::string(row->key) + " = " + (old ? (group == 0 ? "16, 15, " : "48, 15, ") : "21, 21, ") +
                            (old ? row->bitmap : row->newBitmap));
        } else if (style[group] == 0) {
            const std::size_t comma = FindOnCharacters(*found, ",");
            if (comma != std::string_view::npos) {
                style[group] = FindOnCharacters(std::string_view(*found).substr(comma + 1), "21") != std::string_view::npos ? 2 : 1;
            }
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string target = fuzz::FreshFolder("toolbar");
    const std::string folder = target + "/TOOLBARS";
    fuzz::Check(mkdir(folder.c_str(), 0700) == 0, "cannot create", folder);
    const std::string path = folder + "/BarInfo.txt";
    fuzz::Check(fuzz::WriteBytes(path, bytes), "cannot write the layout file");

    fuzz::Check(UpdateToolbarLayout(target), "the update failed");
    std::string after;
    fuzz::Check(fuzz::ReadBytes(path, after), "the layout file is gone");

    std::set<std::string> present;
    fuzz::ListTree(folder, present);
    fuzz::Check(present == std::set<std::string>{"BarInfo.txt"}, "files left beside the layout file");

    const std::vector<std::string> former = KeptLines(fuzz::TextModeRead(bytes));
    const std::vector<std::string> merged = ExpectedMerge(former);
    if (merged.size() == former.size()) {
        fuzz::Check(after == bytes, "a complete layout file was touched");
        return 0;
    }

    // Rewritten: CR LF after every line, the former lines first.
    fuzz::Check(after.size() >= 2 && after.compare(after.size() - 2, 2, "\r\n") == 0, "the last line has no CR LF");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < after.size();) {
        const std::size_t end = after.find("\r\n", start);
        fuzz::Check(end != std::string::npos, "a line without CR LF");
        lines.push_back(after.substr(start, end - start));
        start = end + 2;
    }
    fuzz::Check(lines.size() > former.size(), "no line was appended");
    for (std::size_t i = 0; i < former.size(); ++i) {
        fuzz::Check(lines[i] == former[i], "a former line was lost or changed", former[i]);
    }
    fuzz::Check(lines == merged, "the appended lines are not the missing rows in their group's style");

    // Nothing is missing any more: a second update leaves the file alone.
    fuzz::Check(UpdateToolbarLayout(target), "the second update failed");
    std::string again;
    fuzz::Check(fuzz::ReadBytes(path, again) && again == after, "a second update changed the file");
    return 0;
}
