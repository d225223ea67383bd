#pragma once
// The layer's tests: a scratch folder per test, and whole-file reads and writes.
#include <cstdio>
#include <string>

#include "platform/mbstring.h"
#include "platform/path.h"
#include "scratch_folder.h"

namespace platform_test {

inline std::string Slash() { return std::string(1, platform::PathSeparator()); }

using TestFolder = test_support::ScratchFolder;

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The file's bytes; "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::string& path) {
    std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (file == nullptr) return "<missing>";
    std::string bytes;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

}  // namespace platform_test
