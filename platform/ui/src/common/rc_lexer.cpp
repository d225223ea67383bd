/*
 * Turns script text into tokens in one forward pass, preprocessing on the way. Lex makes a Lexer
 * for one text, and its Run steps over blanks, comments and branches not taken, hands '#' lines to
 * Directive and gives the rest to NextToken. Macros are collected but not expanded: a token keeps
 * the macro's name, and whoever uses the tokens looks up the text in the same Defines. Since the
 * caller owns that map, names from one text are known while the next is read. All steps share pos_
 * and line_, so code that moves past a newline must also count it.
 */
#include "common/rc_lexer.h"

#include <cctype>

namespace ui::rc {
namespace {

// The cast matters for bytes above 0x7F, as in UTF-8 text: where char is signed they are negative,
// and std::isalpha is undefined for such values.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Lexer {
public:
    Lexer(std::string_view text, Defines& defines, std::vector<Token>* tokens, std::string& error)
        : s_(text), defines_(defines), tokens_(tokens), error_(error) {
        // Left in place, the mark's first byte would reach NextToken and fail as an unexpected
        // character.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // UTF-8 byte order mark
    }

    bool Run() {
        // True until the line has produced a token. Blanks and comments leave it set, so an
        // indented '#' still opens a directive.
        bool lineStart = true;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (lineStart && c == '#') {
                // Comes before the Active() test because #else and #endif must be seen inside a
                // branch that is not taken.
                if (!Directive()) return false;
            } else if (!Active()) {
                // Text in a branch not taken is dropped unread, so characters NextToken would
                // reject do no harm there.
                SkipToLineEnd();
            } else if (Starts("//")) {
                SkipToLineEnd();
            } else if (Starts("/*")) {
                if (!BlockComment()) return false;
            } else {
                lineStart = false;
                if (!NextToken()) return false;
            }
        }
        if (!conditions_.empty()) return Fail("#if without #endif");
        return true;
    }

private:
    // Every enclosing branch must be taken, so an inner #ifdef of a defined name stays off inside
    // an outer one that is off. Without open conditions the text is active.
    bool Active() const {
        for (bool taken : conditions_) {
            if (!taken) return false;
        }
        return true;
    }
    bool Starts(std::string_view what) const { return s_.substr(pos_, what.size()) == what; }

    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }

    void SkipToLineEnd() {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
    }

    bool BlockComment() {
        const int startLine = line_;
        const std::size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
            line_ = startLine;
            return Fail("unterminated comment");
        }
        // Lines are counted once the end is known, so an unterminated comment is reported at the
        // line where it opens.
        for (std::size_t i = pos_; i < end; ++i) {
            if (s_[i] == '\n') ++line_;
        }
        pos_ = end + 2;
        return true;
    }

    // One preprocessor line, with its continuation lines and without comments.
    std::string DirectiveLine() {
        std::string text;
        while (pos_ < s_.size() && s_[pos_] != '\n') {
            if (Starts("//")) {
                SkipToLineEnd();
                break;
            }
            // A comment becomes one space so that it still separates words. It may span lines; the
            // directive then goes on after it, and an unterminated one runs to the end of the
            // text.
            if (Starts("/*")) {
                const std::size_t end = s_.find("*/", pos_ + 2);
                const std::size_t stop = end == std::string_view::npos ? s_.size() : end + 2;
                for (std::size_t i = pos_; i < stop; ++i) {
                    if (s_[i] == '\n') ++line_;
                }
                pos_ = stop;
                text += ' ';
                continue;
            }
            // A backslash before LF or CR LF joins the next line. The newline is consumed here,
            // out of Run's sight, so it must be counted here.
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size() &&
                (s_[pos_ + 1] == '\n' || (s_[pos_ + 1] == '\r' && pos_ + 2 < s_.size() && s_[pos_ + 2] == '\n'))) {
                pos_ += s_[pos_ + 1] == '\n' ? 2 : 3;
                ++line_;
                text += ' ';
                continue;
            }
            text += s_[pos_++];
        }
        return text;
    }

    static std::string_view Trim(std::string_view v) {
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
        return v;
    }

    // Cuts the leading identifier off `rest` and returns it, or an empty view if something else
    // comes first. The view points into the caller's text and must not outlive it.
    static std::string_view TakeWord(std::string_view& rest) {
        rest = Trim(rest);
        std::size_t n = 0;
        while (n < rest.size() && IsIdentChar(rest[n])) ++n;
        std::string_view word = rest.substr(0, n);
        rest.remove_prefix(n);
        return word;
    }

    bool Directive() {
        const int directiveLine = line_;
        ++pos_;  // '#'
        const std::string text = DirectiveLine();
        std::string_view rest = text;
        const std::string_view name = TakeWord(rest);
        const int saved = line_;
        line_ = directiveLine;
        bool ok = true;
        if (name == "ifdef" || name == "ifndef") {
            const std::string symbol(TakeWord(rest));
            if (symbol.empty()) return Fail("#" + std::string(name) + " without a name");
            // Pushed even inside a branch not taken, so that the matching #endif has an entry to
            // pop.
            const bool defined = defines_.count(symbol) > 0;
            conditions_.push_back(name == "ifdef" ? defined : !defined);
        } else if (name == "else") {
            if (conditions_.empty()) return Fail("#else without #ifdef");
            conditions_.back() = !conditions_.back();
        } else if (name == "endif") {
            if (conditions_.empty()) return Fail("#endif without #ifdef");
            conditions_.pop_back();
        } else if (!Active()) {
            // Directives inside a branch not taken are not looked at.
        } else if (name == "define") {
            const std::string symbol(TakeWord(rest));
            if (symbol.empty()) return Fail("#define without a name");
            // A '(' directly after the name marks a macro with parameters. With a space between,
            // as in #define F (1+2), the rest starts with the space and (1+2) is stored.
            if (!rest.empty() && rest.front() == '(') {
                // Function-like macros are of no use to a resource script.
            } else {
                // A later definition replaces an earlier one. A name without text is stored with
                // an empty value, which is enough for #ifdef.
                defines_[symbol] = std::string(Trim(rest));
            }
        } else if (name == "undef") {
            defines_.erase(std::string(TakeWord(rest)));
        } else if (name == "include" || name == "pragma") {
            // The ids header is handed over separately; code pages and the like need no action.
        } else if (name.empty() && Trim(rest).empty()) {
            // A lone '#'.
        } else {
            ok = Fail("unsupported preprocessor directive #" + std::string(name));
        }
        if (ok) line_ = saved;
        return ok;
    }

    void Push(TokenKind kind, std::string text, long long number = 0) {
        // Without a token list the text is still scanned in full, so its defines are collected and
        // its errors found.
        if (tokens_ == nullptr) return;
        tokens_->push_back(Token{kind, std::move(text), number, line_});
    }

    bool NextToken() {
        const char c = s_[pos_];
        // Tested before identifiers; otherwise the L of L"text" would become an identifier of its
        // own.
        if (c == '"' || ((c == 'L' || c == 'l') && pos_ + 1 < s_.size() && s_[pos_ + 1] == '"')) {
            return StringLiteral();
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return NumberLiteral();
        if (IsIdentStart(c)) {
            const std::size_t start = pos_;
            while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
            Push(TokenKind::Identifier, std::string(s_.substr(start, pos_ - start)));
            return true;
        }
        if (std::string_view(",|()+-{}~&").find(c) != std::string_view::npos) {
            ++pos_;
            Push(TokenKind::Punct, std::string(1, c));
            return true;
        }
        return Fail(std::string("unexpected character '") + c + "'");
    }

    bool NumberLiteral() {
        const std::size_t start = pos_;
        long long value = 0;
        if (Starts("0x") || Starts("0X")) {
            pos_ += 2;
            const std::size_t digits = pos_;
            while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_])));
                // Lower-casing first leaves two digit ranges: for 0x1F the value goes from 1 to 1
                // * 16 + 15 = 31.
                value = value * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
                // Tested after each digit, so the value stays far from overflowing: 0xFFFFFFFF
                // passes and 0x100000000 fails.
                if (value > 0xFFFFFFFFLL) return Fail("number too large");
                ++pos_;
            }
            if (pos_ == digits) return Fail("bad hexadecimal number");
        } else {
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                value = value * 10 + (s_[pos_] - '0');
                if (value > 0xFFFFFFFFLL) return Fail("number too large");
                ++pos_;
            }
        }
        while (pos_ < s_.size() && (s_[pos_] == 'L' || s_[pos_] == 'l' || s_[pos_] == 'U' || s_[pos_] == 'u')) ++pos_;
        // Letters other than the L and U suffixes may not follow the digits: 12abc fails as bad
        // number '12a'.
        if (pos_ < s_.size() && IsIdentChar(s_[pos_])) {
            return Fail("bad number '" + std::string(s_.substr(start, pos_ + 1 - start)) + "'");
        }
        Push(TokenKind::Number, std::string(s_.substr(start, pos_ - start)), value);
        return true;
    }

    bool StringLiteral() {
        if (s_[pos_] != '"') ++pos_;  // L prefix
        ++pos_;
        std::string value;
        while (true) {
            // A string may not run over a line end. A backslash before the newline is no escape
            // either and ends here too.
            if (pos_ >= s_.size() || s_[pos_] == '\n') return Fail("unterminated string");
            const char c = s_[pos_++];
            if (c == '"') {
                if (pos_ < s_.size() && s_[pos_] == '"') {  // "" stands for one quote
                    value += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c == '\\' && pos_ < s_.size() && s_[pos_] != '\n') {
                const char e = s_[pos_++];
                switch (e) {
                    case 'n': value += '\n'; break;
                    case 'r': value += '\r'; break;
                    case 't': value += '\t'; break;
                    case 'a': value += '\a'; break;
                    case '\\': value += '\\'; break;
                    case '"': value += '"'; break;
                    // Keeps paths readable: in "C:\dir" the \d stays a backslash and a d.
                    default:  // unknown escapes stay as written
                        value += '\\';
                        value += e;
                        break;
                }
                continue;
            }
            value += c;
        }
        Push(TokenKind::String, std::move(value));
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1;
    Defines& defines_;
    // Null when the caller wants the defines alone.
    std::vector<Token>* tokens_;
    std::string& error_;
    // One entry for each open #ifdef or #ifndef, innermost last, true while its current branch is
    // taken.
    std::vector<bool> conditions_;
};

}  // namespace

bool Lex(std::string_view text, Defines& defines, std::vector<Token>* tokens, std::string& error) {
    return Lexer(text, defines, tokens, error).Run();
}

}  // namespace ui::rc
