/*
 * Checks a program's words against a table of modes and turns them into a choice, a request for
 * help or the version, or a usage error with its text. The parser looks through all words for help
 * and version, then picks the mode, and only then takes the words one by one, since whether a word
 * is allowed depends on the mode. The first error ends the run. The same table yields the usage
 * text, so both follow one description.
 */
#include "platform/command_line_modes.h"

#include <charconv>

#include "common/switch_prefix.h"
#include "platform/mbstring.h"

namespace platform {

namespace {

// Accepts only digits that fill the whole text and fit an unsigned: "12" gives 12, while "", "-1",
// "12x" and a number too large give nullopt.
std::optional<unsigned> ReadCount(std::string_view text) {
    unsigned count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, count);
    if (text.empty() || fault != std::errc() || stop != end) return std::nullopt;
    return count;
}

// A word as a switch: its name and the value after '=', if any.
struct Spelled {
    std::string_view name;
    std::optional<std::string_view> value;
};

// Cuts at the first '=' only, so "dir=a=b" has the value "a=b". "dir=" has an empty value and
// "dir" has none; TakeSwitch treats the two differently for a flag. The parts are views into
// `body`, which must outlive them.
Spelled Split(std::string_view body) {
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) return {body, std::nullopt};
    return {body.substr(0, equals), body.substr(equals + 1)};
}

// A lone "-" or "/" is too short and counts as an ordinary word.
bool LooksLikeSwitch(std::string_view word) { return word.size() >= 2 && (word[0] == '/' || word[0] == '-'); }

// The name a word would have as a switch in any system's spelling: "--dir=x", "-dir", "/dir" give "dir".
std::string_view AnySpellingName(std::string_view word) {
    // `word` must not be empty, or substr(1) throws; TakeWord asks LooksLikeSwitch first.
    if (word.substr(0, 2) == "--") return Split(word.substr(2)).name;
    return Split(word.substr(1)).name;
}

bool IsHelpName(std::string_view name) { return name == "?" || SameTextIgnoringCase(name, "help"); }

std::string Spelling(const SwitchSpec& spec) {
    std::string text = SwitchSpelling(spec.name);
    if (spec.value != SwitchValue::None) text += "=" + spec.placeholder;
    return text;
}

// Holds references to the words and the table, so both must outlive it. `choice_` fills up as the
// words are taken and is what Run returns, unless help or version was asked for.
class Parser {
public:
    Parser(const std::vector<std::string>& words, const std::vector<ModeSpec>& modes) : words_(words), modes_(modes) {}

    CommandLineChoice Run() {
        // A pass of its own, so that help and version are answered even on a line that would
        // otherwise be an error. The first such word on the line decides, and a value after '=' is
        // ignored.
        for (const std::string& word : words_) {
            const auto body = SwitchBody(word);
            if (IsShortHelpWord(word) || (body && IsHelpName(Split(*body).name))) {
                return Outcome(CommandLineChoice::Outcome::Help);
            }
            if (body && SameTextIgnoringCase(Split(*body).name, "version")) {
                return Outcome(CommandLineChoice::Outcome::Version);
            }
        }
        ChooseMode();
        if (mode_ == nullptr) return Error("no mode given");
        choice_.mode = mode_->name;
        for (const std::string& word : words_) {
            if (!TakeWord(word)) return choice_;
        }
        // Can be told only after every word has been taken. For a mode chosen by its switch, the
        // message quotes that switch as it was typed.
        if (mode_->wordsRequired && choice_.words.empty()) {
            return Error((modeWord_ < words_.size() ? words_[modeWord_] : SwitchSpelling(mode_->name)) + " needs " +
                         mode_->words);
        }
        // Nothing here sets an outcome on success: the one `choice_` started with stands.
        return choice_;
    }

private:
    CommandLineChoice Outcome(CommandLineChoice::Outcome outcome) {
        CommandLineChoice choice;
        choice.outcome = outcome;
        return choice;
    }

    // Sets only the outcome and the text; the mode, words and values gathered so far stay in the
    // choice.
    CommandLineChoice& Error(std::string text) {
        choice_.outcome = CommandLineChoice::Outcome::UsageError;
        choice_.error = std::move(text);
        return choice_;
    }

    // The first mode in the table whose switch stands on the line (a mode with words: as its first
    // word), else the mode without a switch.
    void ChooseMode() {
        // The order of the table decides, not that of the line. When two modes' switches are
        // given, the earlier in the table wins and TakeWord then meets the other as a foreign
        // switch.
        for (const ModeSpec& mode : modes_) {
            if (mode.name.empty()) continue;
            for (std::size_t i = 0; i < words_.size(); ++i) {
                // A mode that takes words is looked for in the first word only.
                if (!mode.words.empty() && i > 0) break;
                const auto body = SwitchBody(words_[i]);
                if (body && SameTextIgnoringCase(Split(*body).name, mode.name)) {
                    mode_ = &mode;
                    modeWord_ = i;
                    return;
                }
            }
        }
        for (const ModeSpec& mode : modes_) {
            if (mode.name.empty()) mode_ = &mode;
        }
    }

    const SwitchSpec* FindSwitch(const ModeSpec& mode, std::string_view name) const {
        for (const SwitchSpec& spec : mode.switches) {
            if (SameTextIgnoringCase(spec.name, name)) return &spec;
        }
        return nullptr;
    }

    // A switch of another mode, or another mode's own switch (as a flag).
    const SwitchSpec* FindAnywhere(std::string_view name) {
        for (const ModeSpec& mode : modes_) {
            if (const SwitchSpec* spec = FindSwitch(mode, name)) return spec;
        }
        if (const ModeSpec* mode = FindMode(name)) {
            // The table has no SwitchSpec for a mode's own switch, so one is made up in
            // `modeFlag_`. The returned pointer is good only until the next call that gets this
            // far.
            modeFlag_ = SwitchSpec{mode->name, SwitchValue::None, {}};
            return &modeFlag_;
        }
        return nullptr;
    }

    const ModeSpec* FindMode(std::string_view name) const {
        for (const ModeSpec& mode : modes_) {
            if (!mode.name.empty() && SameTextIgnoringCase(mode.name, name)) return &mode;
        }
        return nullptr;
    }

    // False after a usage error.
    bool TakeWord(const std::string& word) {
        if (const auto body = SwitchBody(word)) {
            const Spelled spelled = Split(*body);
            // Run passes every word through here, including the one that chose the mode.
            // ChooseMode compared only the name, so a value attached to it is refused here.
            if (!mode_->name.empty() && SameTextIgnoringCase(spelled.name, mode_->name)) {  // the mode's switch again
                if (!spelled.value) return true;
                Error(word + " takes no value");
                return false;
            }
            if (const SwitchSpec* spec = FindSwitch(*mode_, spelled.name)) return TakeSwitch(word, *spec, spelled);
            if (const SwitchSpec* other = FindAnywhere(spelled.name)) {
                // The most useful complaint comes first: a missing value, then a wrong place on
                // the line, then a clash with the chosen mode.
                if (other->value != SwitchValue::None && !spelled.value) {
                    Error(word + " takes a value: use " + Spelling(*other));
                } else if (const ModeSpec* named = FindMode(spelled.name); named != nullptr && !named->words.empty()) {
                    Error(word + " must be the first word");
                } else if (!mode_->name.empty()) {
                    Error(word + " cannot be used with " + SwitchSpelling(mode_->name));
                } else {
                    // Only the mode without a switch gets here. A mode's own switch would have
                    // been chosen by ChooseMode or caught by the test for the first word, so the
                    // name belongs to some mode's switches and ModesWith has something to list.
                    Error(word + " goes only with " + ModesWith(spelled.name));
                }
                return false;
            }
        }
        // Reached by words that SwitchBody gives no body for and by switches that no mode knows.
        // One that SwitchLikeWordIsPath accepts goes on as an ordinary word.
        if (LooksLikeSwitch(word) && !SwitchLikeWordIsPath(word)) {
            std::string text = "unknown switch: " + word;
            if (const std::string hint = Hint(AnySpellingName(word)); !hint.empty()) text += " (use " + hint + ")";
            Error(text);
            return false;
        }
        if (mode_->words.empty()) {
            Error("unexpected word: " + word);
            return false;
        }
        choice_.words.push_back(word);
        return true;
    }

    bool TakeSwitch(const std::string& word, const SwitchSpec& spec, const Spelled& spelled) {
        switch (spec.value) {
        case SwitchValue::None:
            if (spelled.value) {
                Error(word + " takes no value");
                return false;
            }
            break;
        case SwitchValue::Text:
        case SwitchValue::Count:
            if (!spelled.value || spelled.value->empty()) {
                Error(word + " takes a value: use " + Spelling(spec));
                return false;
            }
            // The number is only checked here and kept as text; CommandLineChoice::Count reads it
            // again.
            if (spec.value == SwitchValue::Count && !ReadCount(*spelled.value)) {
                Error(word + " needs a whole number: use " + Spelling(spec));
                return false;
            }
            break;
        }
        // The key is the table's spelling, so /DIR and /dir share one entry. A flag is stored with
        // an empty text, its presence being the information, and a repeated switch replaces the
        // earlier value.
        choice_.values[spec.name] = std::string(spelled.value.value_or(""));
        return true;
    }

    // "--preview, --silent or --undo": the modes a switch goes with.
    std::string ModesWith(std::string_view name) const {
        std::vector<std::string> names;
        for (const ModeSpec& mode : modes_) {
            if (FindSwitch(mode, name)) names.push_back(SwitchSpelling(mode.name));
        }
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The last name is joined with "or", those before it with commas: three names give "a,
            // b or c".
            if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
            text += names[i];
        }
        return text;
    }

    // The right spelling of a switch the program knows under that name, spelled for another system.
    std::string Hint(std::string_view name) {
        if (IsHelpName(name)) return SwitchSpelling("help");
        if (SameTextIgnoringCase(name, "version")) return SwitchSpelling("version");
        if (const SwitchSpec* spec = FindAnywhere(name)) return Spelling(*spec);
        return {};
    }

    const std::vector<std::string>& words_;
    const std::vector<ModeSpec>& modes_;
    const ModeSpec* mode_ = nullptr;
    std::size_t modeWord_ = static_cast<std::size_t>(-1);
    SwitchSpec modeFlag_;
    CommandLineChoice choice_;
};

}  // namespace

// nullopt means the switch was not given; a flag that was given returns an empty string.
std::optional<std::string> CommandLineChoice::Value(std::string_view name) const {
    const auto found = values.find(std::string(name));
    if (found == values.end()) return std::nullopt;
    return found->second;
}

// nullopt both for an absent switch and for a value that is no whole number, such as a flag's
// empty text.
std::optional<unsigned> CommandLineChoice::Count(std::string_view name) const {
    const auto value = Value(name);
    if (!value) return std::nullopt;
    return ReadCount(*value);
}

CommandLineChoice ParseCommandLine(const std::vector<std::string>& words, const std::vector<ModeSpec>& modes) {
    return Parser(words, modes).Run();
}

std::string CommandLineUsage(std::string_view program, const std::vector<ModeSpec>& modes) {
    const std::string lead = "usage: ";
    std::string text;
    const auto addLine = [&](const std::string& rest) {
        // `text` is empty only for the first line, which gets the lead; later lines get seven
        // spaces instead, so that the program names stand under each other.
        text += (text.empty() ? lead : std::string(lead.size(), ' ')) + std::string(program) + rest + "\n";
    };
    for (const ModeSpec& mode : modes) {
        std::string line;
        if (!mode.name.empty()) line += " " + SwitchSpelling(mode.name);
        for (const SwitchSpec& spec : mode.switches) line += " [" + Spelling(spec) + "]";
        if (!mode.words.empty()) line += " " + mode.words;
        addLine(line);
    }
    // Help and version are in no mode's table, as Run answers them before a mode is chosen, so
    // their lines are added by hand.
    addLine(" " + SwitchSpelling("help"));
    addLine(" " + SwitchSpelling("version"));
    return text;
}

}  // namespace platform
