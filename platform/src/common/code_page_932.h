#pragma once
// Lead bytes of code page 932 (Shift_JIS with the Windows extensions).

namespace platform::internal {

constexpr bool IsCodePage932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace platform::internal
