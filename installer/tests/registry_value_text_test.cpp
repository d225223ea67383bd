// How an old registry value is shown: strings as their text, other types with their bytes.
#include "registry_value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RegistryValueTextTest, EachTypeShowsItsBytes) {
    const struct {
        platform::RegistryValue value;
        const char* shown;
    } cases[] = {
        {{1, std::string("C:\\App\0tail\0", 12)}, "C:\\App"},  // up to the first NUL, as before
        {{1, ""}, ""},
        {{4, std::string("\x2a\0\0\0", 4)}, "dword:0000002a"},
        {{4, std::string("\x01\x02\x03\x84", 4)}, "dword:84030201"},
        {{4, std::string("\x2a\0", 2)}, "hex(4):2a,00"},  // a DWORD of the wrong size: its bytes
        {{3, std::string("\0\xff\n", 3)}, "hex:00,ff,0a"},
        {{3, ""}, "hex:"},
        {{2, std::string("%A%\0", 4)}, "hex(2):25,41,25,00"},
        {{11, std::string(8, '\0')}, "hex(11):00,00,00,00,00,00,00,00"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(moravel::RegistryValueText(row.value), row.shown) << row.shown;
    }
}

}  // namespace
