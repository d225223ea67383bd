#pragma once
// A folder of its own for one test, removed at the end with everything in it (read-only files
// and folders too, which would otherwise keep it alive). Every suite's scratch folder is this one.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/mbstring.h"
#include "platform/path.h"

namespace test_support {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "mt-test-") {
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        path_ = root_.string();
    }
    ~ScratchFolder() {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(root_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder itself, without a trailing separator.
    const std::string& Path() const { return path_; }
    // `relative` may use '\\' or '/' between levels; the result uses the platform's separator.
    // A trail byte 0x5C of a double-byte character stays what it is.
    std::string Path(const std::string& relative) const {
        std::string joined = path_ + platform::PathSeparator();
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

}  // namespace test_support
