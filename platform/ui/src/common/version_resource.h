#pragma once
// The version resource (VERSIONINFO) of a compiled resource file: the fixed file version and the
// strings of its first string table.
#include <cstdint>
#include <span>
#include <string>

namespace ui::res {

constexpr int kTypeVersion = 16;  // RT_VERSION

struct VersionInfo {
    std::string fileVersion;  // "1.0.0.1", from FILEVERSION
    std::string productName;  // the "ProductName" string, UTF-8; empty without one
};

// False when the bytes hold no version resource with its fixed part.
bool ReadVersionResource(std::span<const std::uint8_t> data, VersionInfo& out);

}  // namespace ui::res
