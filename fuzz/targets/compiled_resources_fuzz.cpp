// The reader of compiled resources on arbitrary bytes: the sanitizers watch every read, and
// reading is a pure function of the bytes, compared over every dialog, control and string; a
// refusal always says why.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_support.h"
#include "ui/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ui::ResourceScript out, again;
    std::string error, errorAgain;
    const bool ok = ui::ReadCompiledResources(bytes, out, error);
    fuzz::Check(ok || !error.empty(), "a refusal without a message");
    fuzz::Check(ui::ReadCompiledResources(bytes, again, errorAgain) == ok && errorAgain == error,
                "a second read decided otherwise", error + " / " + errorAgain);
    fuzz::Check(!ok || again == out, "a second read gave other resources");
    return 0;
}
