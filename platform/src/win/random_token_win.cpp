#include "platform/random_token.h"
#include "hex_text.h"

#include <windows.h>

#include <vector>

// RtlGenRandom, exported by advapi32 under this name (every Windows since XP).
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace platform {

std::string RandomToken(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (bytes != 0 && !SystemFunction036(buffer.data(), static_cast<ULONG>(bytes))) return {};
    return detail::HexText(buffer.data(), buffer.size());
}

}  // namespace platform
