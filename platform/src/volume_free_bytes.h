#pragma once
// The free-space query on an existing folder, defined by each backend.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::detail {

std::optional<std::uint64_t> FolderFreeBytes(const std::string& folder);

}  // namespace platform::detail
