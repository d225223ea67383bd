#pragma once
// Splits resource-script text (and the ids header) into tokens, doing the little preprocessing the
// scripts need: comments, #define, #include / #pragma (skipped) and #ifdef / #ifndef / #else / #endif.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui::rc {

enum class TokenKind { Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::Punct;
    std::string text;  // identifier, punctuation character, or the string's content (escapes done)
    long long number = 0;
    int line = 0;
};

using Defines = std::map<std::string, std::string>;  // name -> replacement text

// Adds the file's #define lines to `defines` and, with `tokens`, appends its tokens.
// False with "line N: ..." in `error`.
bool Lex(std::string_view text, Defines& defines, std::vector<Token>* tokens, std::string& error);

}  // namespace ui::rc
