// The script backend's reader of dialog scripts on arbitrary text. Each action stands on its own
// line, so the whole result is checked line by line: every action names the real line it was read
// from and equals what that line alone gives; a refusal names the first line that, alone, is refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz_support.h"
#include "script/script_actions.h"

namespace {

using ui::script::Action;

bool SameAction(const Action& a, const Action& b) {
    return std::tie(a.kind, a.controlId, a.key, a.text, a.cancel, a.command) ==
           std::tie(b.kind, b.controlId, b.key, b.text, b.cancel, b.command);
}

// The script's lines, without their line feeds.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// Line `number` read on its own; a line feed before any but the first keeps a byte order mark at
// its start what it is in the script (not a mark).
bool ParseAlone(const std::vector<std::string_view>& lines, int number, std::vector<Action>& actions,
                std::string& error) {
    const std::string text = (number == 1 ? "" : "\n") + std::string(lines[number - 1]);
    return ui::script::ParseScript(text, actions, error);
}

// The number N of "line N: ..." (0 when the message does not start so).
int LineOf(const std::string& error) {
    if (error.rfind("line ", 0) != 0) return 0;
    int number = 0;
    for (std::size_t i = 5; i < error.size() && error[i] >= '0' && error[i] <= '9' && number < 1 << 24; ++i) {
        number = number * 10 + (error[i] - '0');
    }
    return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Action> actions;
    std::string error;
    const bool ok = ui::script::ParseScript(text, actions, error);

    const std::vector<std::string_view> lines = Lines(text);
    const int failedAt = ok ? static_cast<int>(lines.size()) + 1 : LineOf(error);
    if (!ok) {
        fuzz::Check(failedAt >= 1 && failedAt <= static_cast<int>(lines.size()), "an error without a real line",
                    error);
        std::vector<Action> alone;
        std::string aloneError;
        fuzz::Check(!ParseAlone(lines, failedAt, alone, aloneError),
                    "the line named by the error reads well alone", error);
        const auto message = [](const std::string& e) { return e.substr(std::min(e.find(':'), e.size())); };
        fuzz::Check(message(aloneError) == message(error),
                    "the line alone fails otherwise", error + " / " + aloneError);
    }
    // Every line before the refused one (all of them when the script was read) reads well alone;
    // in a script read, each gives exactly the action found for it, or none when blank or a comment.
    std::size_t next = 0;
    for (int number = 1; number < failedAt; ++number) {
        std::vector<Action> alone;
        std::string aloneError;
        fuzz::Check(ParseAlone(lines, number, alone, aloneError) && alone.size() <= 1,
                    "a line read well in the script is refused alone", aloneError);
        if (alone.empty() || !ok) continue;
        fuzz::Check(next < actions.size() && actions[next].line == number && SameAction(actions[next], alone[0]),
                    "an action differs from what its line gives", std::to_string(number));
        ++next;
    }
    if (ok) fuzz::Check(next == actions.size(), "actions that no line gives");
    return 0;
}
