// The resource-script reader on arbitrary ids headers and scripts. Input: the header, a NUL byte,
// then the script (no NUL: all of it is the script, with an empty header).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "ui/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view header = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view script = split == std::string_view::npos ? input : input.substr(split + 1);

    ui::ResourceScript out;
    std::string error;
    const bool ok = ui::ParseResourceScript(header, script, out, error);
    fuzz::Check(ok || !error.empty(), "a refused script must say why");

    // Reading is a pure function of its input.
    ui::ResourceScript again;
    std::string errorAgain;
    fuzz::Check(ui::ParseResourceScript(header, script, again, errorAgain) == ok && errorAgain == error,
                "a second read differs");
    if (ok) {
        fuzz::Check(again.dialogs.size() == out.dialogs.size() && again.strings == out.strings,
                    "a second read gives other resources");
    }
    return 0;
}
