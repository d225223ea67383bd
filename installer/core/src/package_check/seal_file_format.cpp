#include "seal_file_format.h"

#include <algorithm>

#include "moravel/command_file.h"
#include "platform/mbstring.h"
#include "relative_path.h"

namespace moravel::seal_format {
namespace {

constexpr std::size_t kDigestLength = 64;

// sha256sum's escapes: a name holding a backslash, a line feed or a carriage return is written
// with "\\", "\n", "\r", and its line begins with a backslash.
bool NeedsEscapes(std::string_view name) { return name.find_first_of("\\\n\r") != std::string_view::npos; }

std::string Escaped(std::string_view name) {
    std::string text;
    for (const char c : name) {
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else {
            text += c;
        }
    }
    return text;
}

bool Unescaped(std::string_view text, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            name += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': name += '\\'; break;
            case 'n': name += '\n'; break;
            case 'r': name += '\r'; break;
            default: return false;
        }
    }
    return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One line "DIGEST  NAME" (or "DIGEST *NAME", sha256sum's binary mark), a leading backslash for
// a name with escapes. False for anything else.
bool ParseSealLine(std::string_view line, std::string& digest, std::string& name) {
    const bool escapes = !line.empty() && line[0] == '\\';
    if (escapes) line.remove_prefix(1);
    if (line.size() < kDigestLength + 3 || line[kDigestLength] != ' ' ||
        (line[kDigestLength + 1] != ' ' && line[kDigestLength + 1] != '*')) {
        return false;
    }
    digest.assign(line.substr(0, kDigestLength));
    if (!std::all_of(digest.begin(), digest.end(), IsHexDigit)) return false;
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string_view text = line.substr(kDigestLength + 2);
    if (escapes) return Unescaped(text, name) && IsSealableName(name);
    name.assign(text);
    return IsSealableName(name);
}

}  // namespace

// A name a seal may hold: the command file, or a real name below "files" or "NoUpdateFiles" with
// '/' between levels. No empty level, none of dots and blanks only (".", "..", "... "), and no
// backslash, which the file layer would take for a separator.
bool IsSealableName(std::string_view name) {
    if (name == kCommandFileName) return true;
    const std::string_view files = "files/";
    const std::string_view protectedFiles = "NoUpdateFiles/";
    if (name.substr(0, files.size()) != files && name.substr(0, protectedFiles.size()) != protectedFiles) return false;
    if (platform::FindChar(name, '\\') != platform::npos || !IsContainedRelativePath(name)) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        const std::string_view level = name.substr(start, end == std::string_view::npos ? end : end - start);
        if (level.find_first_not_of(". ") == std::string_view::npos) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::string SealLine(std::string_view digest, std::string_view name) {
    return (NeedsEscapes(name) ? "\\" : "") + std::string(digest) + "  " + Escaped(name) + "\n";
}

SealLines ReadSealLines(std::string_view bytes) {
    SealLines lines;
    int number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++number;
        // A seal that passed through a tool writing CR LF still reads (a name's own CR is escaped).
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string digest;
        std::string name;
        if (!ParseSealLine(line, digest, name)) {
            lines.problems.push_back({SealProblemKind::BadLine, std::string(), number});
        } else if (!lines.digests.emplace(name, digest).second) {
            lines.problems.push_back({SealProblemKind::BadLine, name, number});
        }
    }
    return lines;
}


}  // namespace moravel::seal_format
