// The digest in the form sha256sum prints it.
#include "platform/sha256.h"
#include "hex_text.h"
#include "sha256_digest.h"

namespace platform {

bool FileSha256(const std::string& path, std::string& hex) {
    hex.clear();
    detail::Sha256Bytes digest;
    if (!detail::FileSha256Bytes(path, digest)) return false;
    hex = detail::HexText(digest.data(), digest.size());
    return true;
}

}  // namespace platform
