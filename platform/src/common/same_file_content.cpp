// Byte-for-byte comparison of two files, read in binary mode through the C library.
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/file_system.h"
#include "platform/path.h"

namespace platform {
namespace {

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool SameFileContent(const std::string& a, const std::string& b) {
    const FilePtr first(std::fopen(NativePath(a).c_str(), "rb"));
    const FilePtr second(std::fopen(NativePath(b).c_str(), "rb"));
    if (!first || !second) return false;
    char left[65536];
    char right[sizeof left];
    for (;;) {
        const std::size_t got = std::fread(left, 1, sizeof left, first.get());
        // At the end of the first file one more byte is asked of the second, so a longer one is
        // noticed: for 10 against 11 bytes, the second round gets 0 and 1.
        if (std::fread(right, 1, got == 0 ? 1 : got, second.get()) != got) return false;
        // fread returns 0 for an error as well as at the end; only ferror tells them apart.
        if (got == 0) return std::ferror(first.get()) == 0 && std::ferror(second.get()) == 0;
        if (std::memcmp(left, right, got) != 0) return false;
    }
}

}  // namespace platform
