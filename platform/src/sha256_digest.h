#pragma once
// The backends' part of platform/sha256.h: the digest's 32 bytes of a plain file.
#include <array>
#include <string>

namespace platform::detail {

using Sha256Bytes = std::array<unsigned char, 32>;

// False when `path` is no plain file or cannot be read to its end.
bool FileSha256Bytes(const std::string& path, Sha256Bytes& digest);

}  // namespace platform::detail
