// The script backend's reader of dialog scripts on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "script/script_actions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ui::script::Action> actions;
    std::string error;
    const bool ok = ui::script::ParseScript(text, actions, error);
    if (!ok) {
        // The message names the line it stopped at.
        fuzz::Check(error.rfind("line ", 0) == 0, "an error without its line", error);
        return 0;
    }
    int lastLine = 0;
    for (const ui::script::Action& action : actions) {
        fuzz::Check(action.line > lastLine, "actions out of line order");
        lastLine = action.line;
    }
    // No more actions than lines.
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    fuzz::Check(actions.size() <= lines, "more actions than lines");
    return 0;
}
