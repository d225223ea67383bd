#include "package_fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace moravel_test {

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    name << "moravel-test-" << stamp << "-" << counter++;
    root_ = fs::temp_directory_path() / name.str();
    fs::create_directories(root_);
    path_ = root_.string();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Read-only files would keep the folder alive on Windows.
    for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(root_, ignored);
}

std::string ScratchFolder::At(const std::string& relative) const {
    return (root_ / fs::path(relative).make_preferred()).string();
}

void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = root_ / fs::path(relative).make_preferred();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void ScratchFolder::MakeFolder(const std::string& relative) const {
    fs::create_directories(root_ / fs::path(relative).make_preferred());
}

bool ScratchFolder::Exists(const std::string& relative) const {
    return fs::exists(root_ / fs::path(relative).make_preferred());
}

std::string ScratchFolder::Read(const std::string& relative) const {
    std::ifstream in(root_ / fs::path(relative).make_preferred(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace moravel_test
