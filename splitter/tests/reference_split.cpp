/*
 * Splits a whole input held in memory and returns the bytes each output file should hold. The disk
 * bytes are first reduced to text, then walked line by line: a line whose first non-blank byte is
 * the program address opens a program, a line with a return or end code closes it, and what lies
 * outside goes to the "_etc" text. Bodies are gathered as text and turned into disk bytes at the
 * end.
 */
#include "reference_split.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "test_support.h"

namespace tesslin::test {

namespace {

// A pair loses only the CR right before its LF, so "\r\r\n" becomes "\r\n" and a lone CR stays.
std::string ReadAsText(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1A') break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

int NumberAfterAddress(const std::string& head, char address) {
    if (address == '\0') return 0;
    const std::size_t at = head.find(address);
    if (at == std::string::npos) return 0;
    const std::string rest = head.substr(at + 1);  // strtol stops at a NUL as atoi would
    const long value = std::strtol(rest.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// A line of nothing but blanks gives NUL, the value an empty program address has too, so with an
// empty address it starts program 0.
char Lead(const std::string& head) {
    const std::size_t at = head.find_first_not_of(" \t");
    if (at == std::string::npos || head[at] == '\n') return '\0';
    return head[at];
}

}  // namespace

ReferenceOutcome ReferenceSplit(const std::string& fileBytes, const SplitSettings& settings) {
    const std::string text = ReadAsText(fileBytes);
    const char address = settings.programAddress.empty() ? '\0' : settings.programAddress[0];

    std::map<std::string, std::string> texts{{"_etc", ""}};
    std::vector<std::string> listed;
    std::string kept;
    std::set<std::string> made;
    // Points into `texts`; a std::map never moves its elements, so adding later programs leaves it
    // valid.
    std::string* open = nullptr;

    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lineFeed = text.find('\n', start);
        const std::size_t end = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        const std::string line = text.substr(start, end - start);
        start = end;

        const std::string head = line.substr(0, 511);
        if (Lead(head) == address) {
            if (open != nullptr) *open += settings.textAfter;
            const int number = NumberAfterAddress(head, address);
            char name[32];
            std::snprintf(name, sizeof name, "_O%04d", number);
            if (made.insert(name).second) {
                texts[name].clear();
                listed.push_back(name);
            }
            open = &texts[name];
            *open += settings.textBefore;
            char comment[64];
            std::snprintf(comment, sizeof comment, "( INSERT PROGRAM NUMBER = %04d )\n", number);
            texts["_etc"] += comment;
        }
        if (open != nullptr) {
            kept += line;
            *open += line;
            // The start line is tested too, so "O1 M30" opens and closes at once; an empty code is
            // found in any line.
            if (line.find(settings.returnCode) != std::string::npos || line.find(settings.endCode) != std::string::npos) {
                *open += settings.textAfter;
                open = nullptr;
            }
        } else if (line[0] != '\n') {
            kept += line;
            texts["_etc"] += line;
        }
    }

    ReferenceOutcome outcome;
    for (const auto& [name, body] : texts) outcome.files[name] = OnDisk(body);
    outcome.listed = listed;
    outcome.kept = kept;
    return outcome;
}

}  // namespace tesslin::test
