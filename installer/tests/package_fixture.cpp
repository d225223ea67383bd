/*
 * Gives tests a scratch folder whose files are written and read as raw bytes, and moves Moravel's
 * own state into it. The file methods all resolve their names through At.
 */
#include "package_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "moravel/registry_entries.h"

namespace fs = std::filesystem;

namespace moravel_test {

std::string ScratchFolder::At(const std::string& relative) const {
    return (fs::path(Path()) / fs::path(relative).make_preferred()).string();
}

void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = fs::path(At(relative));
    // An ofstream creates a file but no folders, so missing levels come first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void ScratchFolder::MakeFolder(const std::string& relative) const {
    fs::create_directories(fs::path(At(relative)));
}

bool ScratchFolder::Exists(const std::string& relative) const {
    return fs::exists(fs::path(At(relative)));
}

std::string ScratchFolder::Read(const std::string& relative) const {
    // A file that cannot be opened reads as empty text; Exists tells the two apart.
    std::ifstream in(fs::path(At(relative)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void KeepMoravelStateIn([[maybe_unused]] const ScratchFolder& scratch) {
    moravel::UseMoravelRegistryStore();
#ifndef _WIN32
    // The 1 replaces a value already set, and the setting outlasts the test within its process.
    setenv("MORAVEL_REGISTRY_DIR", scratch.At("registry").c_str(), 1);
    setenv("XDG_STATE_HOME", scratch.At("state").c_str(), 1);
#endif
}

}  // namespace moravel_test
