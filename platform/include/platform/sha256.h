#pragma once
// SHA-256 digests of files, computed by the system's own cryptography (Windows: CryptoAPI of
// advapi32; Linux: the Nettle library), never by code of our own.
#include <string>

namespace platform {

// The SHA-256 digest of the plain file at `path`, as the 64 lower-case hexadecimal digits that
// sha256sum prints. False, with `hex` empty, when the name is no plain file (a link, a folder, a
// FIFO or a device is never read: opening a FIFO would wait for a writer) or cannot be read to
// its end.
bool FileSha256(const std::string& path, std::string& hex);

}  // namespace platform
