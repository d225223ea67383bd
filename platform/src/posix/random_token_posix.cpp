/*
 * Draws the requested number of bytes from the kernel's random source and returns them as text
 * made by HexText, or an empty string on failure.
 */
#include "platform/random_token.h"
#include "hex_text.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace platform {

std::string RandomToken(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        // getrandom may deliver fewer bytes than asked, so the loop continues behind them.
        filled += static_cast<std::size_t>(got);
    }
    return detail::HexText(buffer.data(), buffer.size());
}

}  // namespace platform
