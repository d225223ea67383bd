// SHA-256 on Windows: the CryptoAPI hash of the AES provider (advapi32, a Known DLL).
#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "sha256_digest.h"

namespace platform::detail {
namespace {

// The provider and the hash, released in the reverse order of their making.
class Hash {
public:
    Hash() {
        if (!CryptAcquireContextA(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) provider_ = 0;
        if (provider_ != 0 && !CryptCreateHash(provider_, CALG_SHA_256, 0, 0, &hash_)) hash_ = 0;
    }
    ~Hash() {
        if (hash_ != 0) CryptDestroyHash(hash_);
        if (provider_ != 0) CryptReleaseContext(provider_, 0);
    }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    bool Ready() const { return hash_ != 0; }
    bool Add(const unsigned char* bytes, DWORD size) { return CryptHashData(hash_, bytes, size, 0) != FALSE; }
    bool Finish(Sha256Bytes& digest) {
        DWORD size = static_cast<DWORD>(digest.size());
        return CryptGetHashParam(hash_, HP_HASHVAL, digest.data(), &size, 0) && size == digest.size();
    }

private:
    HCRYPTPROV provider_ = 0;
    HCRYPTHASH hash_ = 0;
};

}  // namespace

bool FileSha256Bytes(const std::string& path, Sha256Bytes& digest) {
    // A reparse point is opened as itself, so that a link is seen and never read through.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
              (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    Hash hash;
    ok = ok && hash.Ready();
    std::vector<unsigned char> buffer(1 << 18);
    while (ok) {
        DWORD got = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            ok = hash.Add(buffer.data(), got);
        }
    }
    CloseHandle(file);
    return ok && hash.Finish(digest);
}

}  // namespace platform::detail
