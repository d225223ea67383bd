// The digest in the form sha256sum prints it.
#include "platform/sha256.h"
#include "sha256_digest.h"

namespace platform {

bool FileSha256(const std::string& path, std::string& hex) {
    hex.clear();
    detail::Sha256Bytes digest;
    if (!detail::FileSha256Bytes(path, digest)) return false;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const unsigned char byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return true;
}

}  // namespace platform
