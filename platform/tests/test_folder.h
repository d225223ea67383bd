#pragma once
// A scratch folder owned by one test, removed with everything in it (read-only files too).
// Paths handed out use the platform's own separator.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/mbstring.h"
#include "platform/path.h"

namespace platform_test {

inline std::string Slash() { return std::string(1, platform::PathSeparator()); }

class TestFolder {
public:
    TestFolder() {
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = std::filesystem::temp_directory_path() /
                ("platform-layer-tests-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        path_ = root_.string();
    }
    ~TestFolder() {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(root_, error);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    // `relative` may use '\\' or '/' between levels; the result uses the platform's separator.
    // A trail byte 0x5C of a double-byte character stays what it is.
    std::string Path(const std::string& relative) const {
        std::string joined = path_ + Slash();
        for (std::size_t i = 0; i < relative.size(); ++i) {
            const char c = relative[i];
            if (platform::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < relative.size()) {
                joined += c;
                joined += relative[++i];
            } else {
                joined += (c == '\\' || c == '/') ? platform::PathSeparator() : c;
            }
        }
        return joined;
    }

private:
    std::filesystem::path root_;
    std::string path_;
};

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
