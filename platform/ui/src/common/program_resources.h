#pragma once
// The compiled resource files embedded into the running program, as registered at start-up.
#include <cstdint>
#include <span>
#include <vector>

namespace ui {

const std::vector<std::span<const std::uint8_t>>& EmbeddedResourceFiles();

}  // namespace ui
