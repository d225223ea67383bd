#include "platform/command_line.h"

#include <cctype>

#include "common/switch_prefix.h"

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;  // "" is an empty word
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<CommandLineSwitch> ParseSwitch(std::string_view word, std::initializer_list<std::string_view> known) {
    const auto body = SwitchBody(word);
    if (!body) return std::nullopt;
    const std::size_t equals = body->find('=');
    const std::string_view name = body->substr(0, equals);
    for (std::string_view candidate : known) {
        if (!SameNameIgnoringCase(name, candidate)) continue;
        CommandLineSwitch result;
        result.name = std::string(candidate);
        if (equals != std::string_view::npos) {
            result.value = std::string(body->substr(equals + 1));
            result.hasValue = true;
        }
        return result;
    }
    return std::nullopt;
}

}  // namespace platform
