#include "script/script_actions.h"

#include <cctype>

namespace ui::script {
namespace {

// Length of the UTF-8 sequence that starts with `lead`; 0 when `lead` cannot start one.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsOneCharacter(std::string_view text) {
    if (text.empty()) return false;
    const std::size_t length = Utf8Length(static_cast<unsigned char>(text[0]));
    if (length == 0 || text.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    }
    // Control characters below 0x20 are refused; Enter and Tab have names of their own.
    return static_cast<unsigned char>(text[0]) >= 0x20;
}

// A number written in decimal (possibly negative) or as 0x hexadecimal.
bool ParseNumber(std::string_view text, long long& value) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" stays decimal and then fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Ten digits at most, in hexadecimal below 2^40, so the sum below cannot overflow a long long.
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) return false;
        value = value * base + digit;
    }
    if (negative) value = -value;
    // Accepts what fits 32 bits, signed or unsigned: 4294967295 passes, 4294967296 does not.
    return value >= -0x80000000LL && value <= 0xFFFFFFFFLL;
}

// \r \n \t \\ in the text of `type`.
bool Unescape(std::string_view text, std::string& out, std::string& problem) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash, so the loop's own ++i then passes both.
        if (++i == text.size()) {
            problem = "a lone backslash ends the text (write \\\\ for a backslash)";
            return false;
        }
        switch (text[i]) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default:
                problem = std::string("unknown escape \\") + text[i] + " (write \\\\ for a backslash)";
                return false;
        }
    }
    return true;
}

class LineParser {
public:
    LineParser(std::string_view line, int number, std::string& error) : line_(line), number_(number), error_(error) {}

    bool Parse(Action& action) {
        action.line = number_;
        const std::size_t blank = line_.find(' ');
        const std::string_view verb = line_.substr(0, blank);
        const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line_.substr(blank + 1);
        if (verb == "click" || verb == "focus") {
            action.kind = verb == "click" ? ActionKind::Click : ActionKind::Focus;
            return ControlId(rest, action.controlId);
        }
        if (verb == "type") {
            action.kind = ActionKind::Type;
            const std::size_t idEnd = rest.find(' ');
            if (!ControlId(rest.substr(0, idEnd), action.controlId)) return false;
            const std::string_view text = idEnd == std::string_view::npos ? std::string_view() : rest.substr(idEnd + 1);
            std::string problem;
            if (!Unescape(text, action.text, problem)) return Fail(problem);
            return true;
        }
        if (verb == "key") {
            action.kind = ActionKind::Key;
            if (rest == "ENTER") {
                action.key = KeyName::Enter;
            } else if (rest == "ESCAPE") {
                action.key = KeyName::Escape;
            } else if (rest == "TAB") {
                action.key = KeyName::Tab;
            } else if (IsOneCharacter(rest)) {
                action.key = KeyName::Character;
                action.text = std::string(rest);
            } else {
                return Fail("key wants ENTER, ESCAPE, TAB or one character, not \"" + std::string(rest) + "\"");
            }
            return true;
        }
        if (verb == "folder" || verb == "file") {
            action.kind = verb == "folder" ? ActionKind::Folder : ActionKind::File;
            if (rest.empty()) return Fail(std::string(verb) + " wants a path or \"cancel\"");
            action.cancel = rest == "cancel";
            if (!action.cancel) action.text = std::string(rest);
            return true;
        }
        if (verb == "answer") {
            action.kind = ActionKind::Answer;
            if (rest != "retry" && rest != "cancel") return Fail("answer wants \"retry\" or \"cancel\"");
            action.cancel = rest == "cancel";
            return true;
        }
        if (verb == "syscommand") {
            action.kind = ActionKind::SysCommand;
            long long value = 0;
            if (!ParseNumber(rest, value) || value < 0) return Fail("syscommand wants a command number");
            action.command = static_cast<unsigned>(value);
            return true;
        }
        if (verb == "dump") {
            action.kind = ActionKind::Dump;
            if (!rest.empty() || blank != std::string_view::npos) return Fail("dump takes nothing after it");
            return true;
        }
        return Fail("unknown action \"" + std::string(line_) + "\"");
    }

private:
    bool ControlId(std::string_view text, int& id) {
        long long value = 0;
        // Negative ids are allowed, such as -1; the upper bound is 16 bits, and the whole range
        // fits an int.
        if (!ParseNumber(text, value) || value < -0x80000000LL || value > 0xFFFF) {
            return Fail("expected a control id, not \"" + std::string(text) + "\"");
        }
        id = static_cast<int>(value);
        return true;
    }
    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(number_) + ": " + message;
        return false;
    }

    std::string_view line_;
    int number_;
    std::string& error_;
};

}  // namespace

// On failure the actions of the earlier lines remain in the list; on success error is not touched.
bool ParseScript(std::string_view text, std::vector<Action>& actions, std::string& error) {
    actions.clear();
    // A UTF-8 byte order mark would otherwise count as part of the first line's verb.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines and comments are skipped, so messages name the line as an
        // editor shows it.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        // A # marks a comment only as the first non-blank character; in "key #" it is data.
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);
        Action action;
        if (!LineParser(line, number, error).Parse(action)) return false;
        actions.push_back(std::move(action));
    }
    return true;
}

}  // namespace ui::script
