#pragma once
// The test behind reading text with CR LF line ends: which bytes cannot be passed on unchanged.
#include <cstddef>

namespace platform::internal {

inline constexpr char kCtrlZ = 0x1A;

// Index of the first byte of `data` that reading with CR LF line ends cannot pass on as it is: a
// Ctrl-Z, or a LF without CR before it (`before` is the byte in front of data[0]). `size` when
// there is none. Most of the input is tested 32 bytes at a time.
std::size_t FirstToConvert(const char* data, std::size_t size, char before);

}  // namespace platform::internal
