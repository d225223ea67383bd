#include "registry_value_text.h"

#include <cstdio>

namespace moravel {

namespace {

constexpr std::uint32_t kString = 1, kBinary = 3, kDword = 4;

}  // namespace

std::string RegistryValueText(const platform::RegistryValue& value) {
    if (value.type == kString) return value.data.substr(0, value.data.find('\0'));
    char buffer[16];
    if (value.type == kDword && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
        std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(number));
        return std::string("dword:") + buffer;
    }
    std::string text = "hex";
    if (value.type != kBinary) text += "(" + std::to_string(value.type) + ")";
    text += ":";
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%02x", i == 0 ? "" : ",", static_cast<unsigned char>(value.data[i]));
        text += buffer;
    }
    return text;
}

}  // namespace moravel
