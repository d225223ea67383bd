// The resource-script reader on arbitrary ids headers and scripts. Input: the header, a NUL byte,
// then the script (no NUL: all of it is the script, with an empty header). Checked: a refusal
// names a real line of the text it is about; reading is a pure function of its input, down to
// every field of every dialog, control and string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "fuzz_support.h"
#include "ui/dialog_template.h"

namespace {

bool SameControl(const ui::ControlTemplate& a, const ui::ControlTemplate& b) {
    return std::tie(a.id, a.kind, a.text, a.x, a.y, a.width, a.height, a.style, a.exStyle, a.isDefault, a.tabStop,
                    a.multiLine, a.wantReturn, a.upperCase, a.readOnly, a.sorted, a.disabled) ==
           std::tie(b.id, b.kind, b.text, b.x, b.y, b.width, b.height, b.style, b.exStyle, b.isDefault, b.tabStop,
                    b.multiLine, b.wantReturn, b.upperCase, b.readOnly, b.sorted, b.disabled);
}

bool SameDialog(const ui::DialogTemplate& a, const ui::DialogTemplate& b) {
    if (std::tie(a.id, a.caption, a.x, a.y, a.width, a.height, a.fontName, a.fontSize, a.style, a.exStyle,
                 a.hasSystemMenu) != std::tie(b.id, b.caption, b.x, b.y, b.width, b.height, b.fontName, b.fontSize,
                                              b.style, b.exStyle, b.hasSystemMenu) ||
        a.controls.size() != b.controls.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.controls.size(); ++i) {
        if (!SameControl(a.controls[i], b.controls[i])) return false;
    }
    return true;
}

bool SameScript(const ui::ResourceScript& a, const ui::ResourceScript& b) {
    if (a.strings != b.strings || a.dialogs.size() != b.dialogs.size()) return false;
    for (auto i = a.dialogs.begin(), j = b.dialogs.begin(); i != a.dialogs.end(); ++i, ++j) {
        if (i->first != j->first || !SameDialog(i->second, j->second)) return false;
    }
    return true;
}

std::size_t LineCount(std::string_view text) {
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

// True when `error` starts with "line N: " and N is one of the text's lines.
bool NamesRealLine(std::string_view error, std::string_view text) {
    if (error.rfind("line ", 0) != 0) return false;
    std::size_t number = 0, i = 5;
    for (; i < error.size() && error[i] >= '0' && error[i] <= '9' && number < 1u << 30; ++i) {
        number = number * 10 + static_cast<std::size_t>(error[i] - '0');
    }
    return i > 5 && error.substr(i, 2) == ": " && number >= 1 && number <= LineCount(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view header = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view script = split == std::string_view::npos ? input : input.substr(split + 1);

    ui::ResourceScript out;
    std::string error;
    const bool ok = ui::ParseResourceScript(header, script, out, error);
    if (!ok) {
        constexpr std::string_view kHeader = "ids header: ";
        const bool inHeader = error.rfind(kHeader, 0) == 0;
        fuzz::Check(inHeader ? NamesRealLine(std::string_view(error).substr(kHeader.size()), header)
                             : NamesRealLine(error, script),
                    "a refusal without a real line", error);
    }

    // Reading is a pure function of its input.
    ui::ResourceScript again;
    std::string errorAgain;
    fuzz::Check(ui::ParseResourceScript(header, script, again, errorAgain) == ok && errorAgain == error,
                "a second read differs");
    if (ok) {
        fuzz::Check(SameScript(again, out), "a second read gives other resources");
    }
    return 0;
}
