#include "platform/random_token.h"

#include <windows.h>

#include <vector>

// RtlGenRandom, exported by advapi32 under this name (every Windows since XP).
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace platform {

std::string RandomToken(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (bytes != 0 && !SystemFunction036(buffer.data(), static_cast<ULONG>(bytes))) return {};
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : buffer) {
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

}  // namespace platform
