#pragma once
// How much the volume that holds a folder can still take.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The bytes the calling user may still write on the volume holding `path`: the nearest folder
// that exists, `path` itself or one above it (a target that is not made yet lies on the volume
// of its parent). None when the system cannot tell.
std::optional<std::uint64_t> FreeBytesOnVolume(const std::string& path);

}  // namespace platform
