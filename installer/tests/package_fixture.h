#pragma once
// A scratch package folder for tests: files are written byte for byte, paths use the platform's
// separator, and the folder is removed afterwards.
#include <filesystem>
#include <string>

namespace moravel_test {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder itself, without a trailing separator.
    const std::string& Path() const { return path_; }
    // `relative` ('/'-separated) below the folder, in the platform's form.
    std::string At(const std::string& relative) const;

    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path root_;
    std::string path_;
};

}  // namespace moravel_test
