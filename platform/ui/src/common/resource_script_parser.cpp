// ParseResourceScript: the part of the resource-script language our programs use, with the
// default styles the resource compiler gives each kind of control.
#include <cctype>
#include <optional>

#include "common/rc_lexer.h"
#include "common/rc_symbols.h"
#include "ui/dialog_template.h"

namespace ui {
namespace {

using rc::Defines;
using rc::Token;
using rc::TokenKind;

constexpr unsigned long kChild = 0x40000000, kVisible = 0x10000000, kDisabled = 0x08000000;
constexpr unsigned long kPopup = 0x80000000, kBorder = 0x00800000, kSysMenu = 0x00080000;
constexpr unsigned long kCaption = 0x00C00000, kGroup = 0x00020000, kTabStop = 0x00010000;
constexpr unsigned long kSetFont = 0x40;
constexpr unsigned long kEsMultiLine = 0x4, kEsUpperCase = 0x8;
constexpr unsigned long kEsReadOnly = 0x800, kEsWantReturn = 0x1000;
// Low style bits are reused between classes: 0x1 is a default button, centred text or list
// notification. Test these constants only once the control's kind is known.
constexpr unsigned long kBsDefPushButton = 0x1, kBsGroupBox = 0x7, kBsTypeMask = 0xF;
constexpr unsigned long kSsCenter = 0x1, kSsRight = 0x2, kSsIcon = 0x3, kSsTypeMask = 0x1F;
constexpr unsigned long kLbsNotify = 0x1, kLbsSort = 0x2;
// Limits how deep one definition may lead to another; without it, two names defined by each other
// would recurse until the stack ran out.
constexpr int kMaxDefineDepth = 32;

// Keywords, class names and flags compare without regard to case, so Begin and BEGIN are the same.
// Names in the define table are looked up with their case.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// A style expression: terms joined by '|'; NOT terms take bits away from the defaults as well.
struct Style {
    unsigned long set = 0;
    unsigned long cleared = 0;
    // The cleared bits go last, so NOT wins wherever it stands in the expression. With defaults
    // 0x50010000, NOT WS_TABSTOP (0x00010000) leaves 0x50000000.
    unsigned long Apply(unsigned long defaults) const { return (defaults | set) & ~cleared; }
};

// One shorthand control statement. Those in the table share the order text, id, rectangle, style,
// so a row is all such a keyword needs.
struct ControlForm {
    std::string_view keyword;
    ControlKind kind;
    // False where the statement starts straight with the id, as EDITTEXT and LISTBOX do.
    bool hasText;
    unsigned long defaultStyle;  // besides WS_CHILD | WS_VISIBLE
};

// With the two common bits, DEFPUSHBUTTON comes to 0x50000000 | 0x00010001 = 0x50010001. CONTROL
// and ICON are not listed: the first orders its arguments differently, the second may leave out
// its size.
constexpr ControlForm kControlForms[] = {
    {"DEFPUSHBUTTON", ControlKind::Button, true, kBsDefPushButton | kTabStop},
    {"PUSHBUTTON", ControlKind::Button, true, kTabStop},
    {"EDITTEXT", ControlKind::Edit, false, kBorder | kTabStop},
    {"LTEXT", ControlKind::Static, true, kGroup},
    {"RTEXT", ControlKind::Static, true, kSsRight | kGroup},
    {"CTEXT", ControlKind::Static, true, kSsCenter | kGroup},
    {"GROUPBOX", ControlKind::Group, true, kBsGroupBox},
    {"LISTBOX", ControlKind::List, false, kLbsNotify | kBorder},
};

// Recursive descent over a token list that is already complete. Script picks the statement, Dialog
// and StringTable read blocks, Control reads one control, and all numbers go through the
// expression methods. Each method looks at the token at i_ and moves past what it accepts. A
// method that fails has written error_ and returns false, and its callers must return at once so
// that the first message survives. A macro's text is evaluated by a nested Parser that shares
// defines_ and error_.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const Defines& defines, std::string& error, int depth = 0,
           int line = 0)
        : t_(tokens), defines_(defines), error_(error), depth_(depth), line_(line) {}

    // STRINGTABLE and LANGUAGE are tested first because they stand without a name; other
    // statements start with a name followed by the type. Whatever was read before a failure stays
    // in `out`.
    bool Script(ResourceScript& out) {
        while (!AtEnd()) {
            if (Keyword("STRINGTABLE")) {
                if (!StringTable(out)) return false;
            } else if (Keyword("LANGUAGE")) {
                if (!SkipLanguage()) return false;
            } else if (!Resource(out)) {
                return false;
            }
        }
        return true;
    }

    // Used for the text of a definition, where leftover tokens, as in 1 2, mean that it is not a
    // number.
    bool WholeExpression(long long& value) {
        if (!Expr(value)) return false;
        if (!AtEnd()) return Fail("unexpected '" + Peek()->text + "' in expression");
        return true;
    }

private:
    bool AtEnd() const { return i_ >= t_.size(); }
    // Gives null past the end. IsWord, IsPunct and Describe accept null, so looking ahead with
    // them needs no test for the end.
    const Token* Peek(std::size_t ahead = 0) const { return i_ + ahead < t_.size() ? &t_[i_ + ahead] : nullptr; }
    bool IsWord(const Token* t, std::string_view word) const {
        return t != nullptr && t->kind == TokenKind::Identifier && SameWord(t->text, word);
    }
    bool IsPunct(const Token* t, char c) const {
        return t != nullptr && t->kind == TokenKind::Punct && t->text.size() == 1 && t->text[0] == c;
    }
    bool Keyword(std::string_view word) const { return IsWord(Peek(), word); }

    bool Fail(const std::string& message) {
        int line = line_;
        // Without a fixed line, the current token's line is reported, or the last token's once the
        // input is used up.
        if (line == 0) {
            if (const Token* t = Peek()) line = t->line;
            else if (!t_.empty()) line = t_.back().line;
        }
        error_ = "line " + std::to_string(line) + ": " + message;
        return false;
    }
    // For faults noticed after the parser has moved on: it fixes the line on the offending token,
    // unless a line is already fixed for a definition.
    bool FailAt(int line, const std::string& message) {
        if (line_ == 0) line_ = line;
        return Fail(message);
    }
    std::string Describe(const Token* t) const { return t == nullptr ? "end of file" : "'" + t->text + "'"; }

    bool Expect(char c) {
        if (!IsPunct(Peek(), c)) return Fail(std::string("expected '") + c + "' but found " + Describe(Peek()));
        ++i_;
        return true;
    }
    bool Accept(char c) {
        if (!IsPunct(Peek(), c)) return false;
        ++i_;
        return true;
    }
    // The word and brace forms are interchangeable, here and in AtBlockEnd, and are not matched
    // against each other.
    bool BlockBegin() {
        if (Keyword("BEGIN") || IsPunct(Peek(), '{')) {
            ++i_;
            return true;
        }
        return Fail("expected BEGIN but found " + Describe(Peek()));
    }
    bool AtBlockEnd() const { return Keyword("END") || IsPunct(Peek(), '}'); }

    // --- expressions --------------------------------------------------------------------------
    bool Symbol(const Token& t, long long& value) {
        // The program's own definitions come before the Windows names, so a script can redefine
        // one of those.
        const auto defined = defines_.find(t.text);
        if (defined != defines_.end()) {
            if (depth_ >= kMaxDefineDepth) return Fail("definition of " + t.text + " refers to itself");
            std::vector<Token> tokens;
            // Lex needs a table it may write to, and defines_ is read-only here.
            Defines none;
            std::string lexError;
            // An empty token list means a name defined without a value, which serves for #ifdef
            // but not as a number.
            if (!rc::Lex(defined->second, none, &tokens, lexError) || tokens.empty()) {
                return Fail(t.text + " is not defined as a number");
            }
            // The definition is evaluated on its own, as if in parentheses: with A defined as 1 +
            // 2, -A is -3. The line of the use is passed down because tokens of the definition's
            // text are numbered from 1.
            return Parser(tokens, defines_, error_, depth_ + 1, line_ != 0 ? line_ : t.line).WholeExpression(value);
        }
        if (const auto known = rc::WindowsSymbol(t.text)) {
            value = *known;
            return true;
        }
        return Fail("unknown symbol " + t.text);
    }

    bool Primary(long long& value) {
        const Token* t = Peek();
        if (t == nullptr) return Fail("expected a number but found end of file");
        if (t->kind == TokenKind::Number) {
            ++i_;
            value = t->number;
            return true;
        }
        // NOT is kept from being looked up as a symbol; StyleExpr handles it before a term is
        // read.
        if (t->kind == TokenKind::Identifier && !SameWord(t->text, "NOT")) {
            ++i_;
            return Symbol(*t, value);
        }
        if (Accept('(')) return Expr(value) && Expect(')');
        if (Accept('-')) {
            // Takes a single operand, so the sign binds tighter than what follows: -1 + 2 is 1.
            if (!Primary(value)) return false;
            value = -value;
            return true;
        }
        if (Accept('~')) {
            if (!Primary(value)) return false;
            // Values are wider than styles, so the complement is cut to 32 bits: ~1 gives
            // 0xFFFFFFFE, not a negative number.
            value = ~value & 0xFFFFFFFFLL;
            return true;
        }
        return Fail("expected a number but found " + Describe(t));
    }
    // The tightest of the three binary levels, evaluated from left to right: 10 - 3 - 2 is 5.
    bool Additive(long long& value) {
        if (!Primary(value)) return false;
        while (IsPunct(Peek(), '+') || IsPunct(Peek(), '-')) {
            const bool plus = Peek()->text[0] == '+';
            ++i_;
            long long rhs = 0;
            if (!Primary(rhs)) return false;
            value = plus ? value + rhs : value - rhs;
        }
        return true;
    }
    bool BitAnd(long long& value) {
        if (!Additive(value)) return false;
        while (Accept('&')) {
            long long rhs = 0;
            if (!Additive(rhs)) return false;
            value &= rhs;
        }
        return true;
    }
    // Binds loosest, with & above it and + and - above that: 1 | 6 & 3 + 1 is 1 | (6 & 4) = 5.
    bool Expr(long long& value) {
        if (!BitAnd(value)) return false;
        while (Accept('|')) {
            long long rhs = 0;
            if (!BitAnd(rhs)) return false;
            value |= rhs;
        }
        return true;
    }
    bool Int(int& value) {
        long long v = 0;
        if (!Expr(v)) return false;
        // Narrows to int, so an id written as 0xFFFFFFFF becomes -1.
        value = static_cast<int>(v);
        return true;
    }
    // Reads terms with BitAnd, not Expr, so that each '|' is left to this loop and NOT covers one
    // term. WS_BORDER | NOT WS_VISIBLE collects set 0x00800000 and cleared 0x10000000, and on
    // defaults of 0x50000000 gives 0x40800000.
    bool StyleExpr(Style& style) {
        do {
            const bool negated = Keyword("NOT");
            if (negated) ++i_;
            long long v = 0;
            if (!BitAnd(v)) return false;
            (negated ? style.cleared : style.set) |= static_cast<unsigned long>(v) & 0xFFFFFFFFUL;
        } while (Accept('|'));
        return true;
    }
    bool String(std::string& text) {
        const Token* t = Peek();
        if (t == nullptr || t->kind != TokenKind::String) return Fail("expected a string but found " + Describe(t));
        text = t->text;
        ++i_;
        return true;
    }

    // --- top level ----------------------------------------------------------------------------
    void SkipMemoryFlags() {
        static constexpr std::string_view kFlags[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                                      "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
        // Flags may come in any order and number; the loop ends with a pass that finds none.
        for (bool again = true; again;) {
            again = false;
            for (std::string_view flag : kFlags) {
                if (Keyword(flag)) {
                    ++i_;
                    again = true;
                }
            }
        }
    }
    bool SkipLanguage() {
        ++i_;  // LANGUAGE: the language ids are of no use here
        if (Peek() == nullptr) return Fail("LANGUAGE without values");
        // Each of the two values is passed over as a single token, without evaluating it.
        ++i_;
        if (!Expect(',')) return false;
        if (Peek() == nullptr) return Fail("LANGUAGE without values");
        ++i_;
        return true;
    }
    // Passes over any header values up to the opening BEGIN, then to its matching END, counting
    // nested blocks.
    bool SkipBlock() {
        while (!AtEnd() && !(Keyword("BEGIN") || IsPunct(Peek(), '{'))) ++i_;
        if (!BlockBegin()) return false;
        // The increment also runs after the pass that brings depth to 0, so the closing END is
        // consumed.
        for (int depth = 1; depth > 0; ++i_) {
            if (AtEnd()) return Fail("BEGIN without END");
            if (Keyword("BEGIN") || IsPunct(Peek(), '{')) ++depth;
            if (AtBlockEnd()) --depth;
        }
        return true;
    }

    bool Resource(ResourceScript& out) {
        // Script calls this with a token left, so name is not null. The type may be, which the
        // word tests allow for.
        const Token* name = Peek();
        const Token* type = Peek(1);
        if (name->kind != TokenKind::Identifier && name->kind != TokenKind::Number) {
            return Fail("expected a resource statement but found " + Describe(name));
        }
        if (IsWord(type, "DIALOG") || IsWord(type, "DIALOGEX")) return Dialog(out);
        // The manifest type may also be written as its number, 24.
        if (IsWord(type, "ICON") || IsWord(type, "RT_MANIFEST") ||
            (type != nullptr && type->kind == TokenKind::Number && type->number == 24)) {
            i_ += 2;  // a file the Windows build compiles in; nothing for the dialogs
            SkipMemoryFlags();
            std::string file;
            return String(file);
        }
        if (IsWord(type, "VERSIONINFO") || IsWord(type, "DESIGNINFO") || IsWord(type, "TEXTINCLUDE")) {
            i_ += 2;
            return SkipBlock();
        }
        if (type == nullptr) return Fail("unexpected end of file after " + Describe(name));
        return Fail("unsupported resource statement " + Describe(type));
    }

    bool StringTable(ResourceScript& out) {
        ++i_;
        SkipMemoryFlags();
        while (!AtEnd() && !(Keyword("BEGIN") || IsPunct(Peek(), '{'))) {
            if (Keyword("LANGUAGE")) {
                if (!SkipLanguage()) return false;
            } else if (Keyword("CHARACTERISTICS") || Keyword("VERSION")) {
                ++i_;
                long long ignored = 0;
                if (!Expr(ignored)) return false;
            } else {
                return Fail("unexpected " + Describe(Peek()) + " in STRINGTABLE");
            }
        }
        if (!BlockBegin()) return false;
        while (!AtBlockEnd()) {
            // Must come before the id's line is taken, since Peek() gives null at the end.
            if (AtEnd()) return Fail("STRINGTABLE without END");
            const int idLine = Peek()->line;
            int id = 0;
            if (!Int(id)) return false;
            // The comma between id and text is optional.
            Accept(',');
            std::string text;
            if (!String(text)) return false;
            // The map is shared by all tables of the script, so an id repeated in a later
            // STRINGTABLE is refused as well. The parser is past the text by now, hence the
            // remembered line.
            if (!out.strings.emplace(id, std::move(text)).second) {
                return FailAt(idLine, "string " + std::to_string(id) + " defined twice");
            }
        }
        ++i_;
        return true;
    }

    // --- dialogs ------------------------------------------------------------------------------
    bool Dialog(ResourceScript& out) {
        DialogTemplate dialog;
        const int headerLine = Peek()->line;
        // The dialog's name is evaluated as a number, so a symbolic name must resolve through the
        // defines.
        if (!Int(dialog.id)) return false;
        // Extended dialogs allow a help id after the size and after each control's extended style.
        // The help ids are parsed to get past them and then dropped.
        const bool extended = Keyword("DIALOGEX");
        ++i_;
        SkipMemoryFlags();
        if (!Int(dialog.x) || !Expect(',') || !Int(dialog.y) || !Expect(',') || !Int(dialog.width) ||
            !Expect(',') || !Int(dialog.height)) {
            return false;
        }
        if (extended && Accept(',')) {
            int helpId = 0;
            if (!Int(helpId)) return false;
        }
        // The header statements may come in any order, and STYLE overwrites the whole style. The
        // bits implied by CAPTION and FONT are therefore added once the header is complete.
        bool hasStyle = false, hasCaption = false, hasFont = false;
        while (!(Keyword("BEGIN") || IsPunct(Peek(), '{'))) {
            if (AtEnd()) return Fail("dialog without BEGIN");
            if (Keyword("STYLE")) {
                ++i_;
                Style style;
                if (!StyleExpr(style)) return false;
                dialog.style = style.Apply(0);
                hasStyle = true;
            } else if (Keyword("EXSTYLE")) {
                ++i_;
                Style style;
                if (!StyleExpr(style)) return false;
                dialog.exStyle = style.Apply(0);
            } else if (Keyword("CAPTION")) {
                ++i_;
                if (!String(dialog.caption)) return false;
                hasCaption = true;
            } else if (Keyword("FONT")) {
                ++i_;
                if (!Int(dialog.fontSize) || !Expect(',') || !String(dialog.fontName)) return false;
                for (int extra = 0; extra < 3 && Accept(','); ++extra) {  // weight, italic, character set
                    long long ignored = 0;
                    if (!Expr(ignored)) return false;
                }
                hasFont = true;
            } else if (Keyword("LANGUAGE")) {
                if (!SkipLanguage()) return false;
            } else if (Keyword("CHARACTERISTICS") || Keyword("VERSION")) {
                ++i_;
                long long ignored = 0;
                if (!Expr(ignored)) return false;
            } else {
                return Fail("unsupported dialog statement " + Describe(Peek()));
            }
        }
        // Without STYLE the default is 0x80880000; a caption makes it 0x80C80000 and a font
        // 0x80C80040.
        if (!hasStyle) dialog.style = kPopup | kBorder | kSysMenu;
        if (hasCaption) dialog.style |= kCaption;
        if (hasFont) dialog.style |= kSetFont;
        dialog.hasSystemMenu = (dialog.style & kSysMenu) != 0;
        ++i_;  // BEGIN
        while (!AtBlockEnd()) {
            // Control relies on this test: it uses the current token without checking for null.
            if (AtEnd()) return Fail("dialog without END");
            ControlTemplate control;
            if (!Control(control, extended)) return false;
            dialog.controls.push_back(std::move(control));
        }
        ++i_;  // END
        const int id = dialog.id;
        // A dialog enters the map once it is complete, so a failure inside it leaves no partial
        // entry. The id is copied beforehand because the dialog itself is moved.
        if (!out.dialogs.emplace(id, std::move(dialog)).second) {
            return FailAt(headerLine, "dialog " + std::to_string(id) + " defined twice");
        }
        return true;
    }

    // Control text: a string, or for icons the resource's name or number.
    bool ControlText(std::string& text, bool nameAllowed) {
        const Token* t = Peek();
        // A name is resolved to its number and kept as decimal text: an icon symbol defined as 101
        // gives "101".
        if (nameAllowed && t != nullptr && t->kind != TokenKind::String) {
            long long number = 0;
            if (!Expr(number)) return false;
            text = std::to_string(number);
            return true;
        }
        return String(text);
    }

    // With sizeOptional a rectangle may stop after y, leaving width and height as they were. A
    // comma after y commits the statement to both.
    bool Rect(ControlTemplate& c, bool sizeOptional) {
        if (!Int(c.x) || !Expect(',') || !Int(c.y)) return false;
        if (sizeOptional && !IsPunct(Peek(), ',')) return true;
        return Expect(',') && Int(c.width) && Expect(',') && Int(c.height);
    }

    // [, style [, exstyle [, help id]]] after the rectangle.
    bool Tail(Style& style, unsigned long& exStyle, bool extended) {
        // The parts can be left out from the right only: the first missing comma ends the
        // statement, and what was not given keeps its value.
        if (!Accept(',')) return true;
        if (!StyleExpr(style)) return false;
        if (!Accept(',')) return true;
        Style ex;
        if (!StyleExpr(ex)) return false;
        exStyle = ex.Apply(0);
        if (extended && Accept(',')) {
            int helpId = 0;
            return Int(helpId);
        }
        return true;
    }

    // Handles three shapes: CONTROL, which names its class and puts the style before the
    // rectangle; ICON; and the forms in kControlForms. Each must leave the kind and the final
    // style in `c`, since the flags at the end are worked out from those two.
    bool Control(ControlTemplate& c, bool extended) {
        const Token* keyword = Peek();
        if (keyword->kind != TokenKind::Identifier) return Fail("expected a control but found " + Describe(keyword));
        unsigned long defaults = 0;
        Style style;
        if (IsWord(keyword, "CONTROL")) {
            ++i_;
            std::string className;
            if (!ControlText(c.text, true) || !Expect(',') || !Int(c.id) || !Expect(',')) return false;
            const Token* cls = Peek();
            // The class may be quoted or a bare word; both give the same text.
            if (cls == nullptr || (cls->kind != TokenKind::String && cls->kind != TokenKind::Identifier)) {
                return Fail("expected a control class but found " + Describe(cls));
            }
            className = cls->text;
            // The class is judged after the rest of the statement, because Group and Icon depend
            // on the style. By then the parser has moved on, so the line is kept for the message.
            const int classLine = cls->line;
            ++i_;
            if (!Expect(',') || !StyleExpr(style) || !Expect(',') || !Rect(c, false)) return false;
            if (Accept(',')) {
                Style ex;
                if (!StyleExpr(ex)) return false;
                c.exStyle = ex.Apply(0);
                if (extended && Accept(',')) {
                    int helpId = 0;
                    if (!Int(helpId)) return false;
                }
            }
            // CONTROL gets the two common bits and no defaults of its class: a tab stop or border
            // must be written out.
            c.style = style.Apply(kChild | kVisible);
            if (SameWord(className, "Button")) {
                c.kind = (c.style & kBsTypeMask) == kBsGroupBox ? ControlKind::Group : ControlKind::Button;
            } else if (SameWord(className, "Edit")) {
                c.kind = ControlKind::Edit;
            } else if (SameWord(className, "Static")) {
                c.kind = (c.style & kSsTypeMask) == kSsIcon ? ControlKind::Icon : ControlKind::Static;
            } else if (SameWord(className, "ListBox")) {
                c.kind = ControlKind::List;
            } else {
                return FailAt(classLine, "unsupported control class \"" + className + "\"");
            }
        } else if (IsWord(keyword, "ICON")) {
            ++i_;
            c.kind = ControlKind::Icon;
            defaults = kSsIcon;
            if (!ControlText(c.text, true) || !Expect(',') || !Int(c.id) || !Expect(',') || !Rect(c, true) ||
                !Tail(style, c.exStyle, extended)) {
                return false;
            }
            // Unlike the text forms, an icon gets no group bit by default.
            c.style = style.Apply(kChild | kVisible | defaults);
        } else {
            const ControlForm* form = nullptr;
            for (const ControlForm& f : kControlForms) {
                if (IsWord(keyword, f.keyword)) form = &f;
            }
            if (form == nullptr) return Fail("unsupported control " + Describe(keyword));
            ++i_;
            c.kind = form->kind;
            if (form->hasText && (!ControlText(c.text, false) || !Expect(','))) return false;
            if (!Int(c.id) || !Expect(',') || !Rect(c, false) || !Tail(style, c.exStyle, extended)) return false;
            // EDITTEXT starts from 0x50810000; with NOT WS_TABSTOP it ends as 0x50800000 and
            // tabStop is false below.
            c.style = style.Apply(kChild | kVisible | form->defaultStyle);
        }
        // Taken from the final style, so NOT terms count. DeriveFlags in
        // dialog_template_binary.cpp applies the same rules to compiled templates; a change to one
        // belongs in the other, or a dialog would differ by the way it was read.
        c.isDefault = c.kind == ControlKind::Button && (c.style & kBsTypeMask) == kBsDefPushButton;
        c.tabStop = (c.style & kTabStop) != 0;
        c.disabled = (c.style & kDisabled) != 0;
        if (c.kind == ControlKind::Edit) {
            c.multiLine = (c.style & kEsMultiLine) != 0;
            c.wantReturn = c.multiLine && (c.style & kEsWantReturn) != 0;
            c.upperCase = (c.style & kEsUpperCase) != 0;
            c.readOnly = (c.style & kEsReadOnly) != 0;
        }
        if (c.kind == ControlKind::List) c.sorted = (c.style & kLbsSort) != 0;
        return true;
    }

    // The tokens, the defines and the error string are borrowed and must outlive the parser.
    const std::vector<Token>& t_;
    const Defines& defines_;
    std::string& error_;
    // How many definitions deep this parser is; 0 for the script itself.
    int depth_;
    int line_;  // reported for every error when not 0 (a definition's text has no lines of its own)
    std::size_t i_ = 0;
};

}  // namespace

bool ParseResourceScript(std::string_view idsHeader, std::string_view script, ResourceScript& out,
                         std::string& error) {
    // Starts from empty maps, so entries left from an earlier call cannot be mistaken for
    // duplicates.
    out = ResourceScript{};
    Defines defines;
    // Makes #ifdef RC_INVOKED sections of the header and the script count as taken.
    defines["RC_INVOKED"] = "1";
    std::string headerError;
    // The header goes first so that its names exist when the script's #ifdef lines are decided.
    // Its tokens are not kept.
    if (!rc::Lex(idsHeader, defines, nullptr, headerError)) {
        error = "ids header: " + headerError;
        return false;
    }
    std::vector<Token> tokens;
    // The whole script is lexed before any of it is parsed. Symbols are looked up afterwards, so
    // the last #define or #undef of a name holds for every use, including those above it.
    if (!rc::Lex(script, defines, &tokens, error)) return false;
    return Parser(tokens, defines, error).Script(out);
}

}  // namespace ui
