#pragma once
// Small helpers shared by the fuzz targets: a scratch folder per process, whole-file reads and
// writes that bypass the layer under test, and a check that stops the fuzzer with a message.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace fuzz {

// Stops the run so libFuzzer records the input as a crash.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

inline void Check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) Fail(what, detail);
}

// A folder of our own for the whole process, on tmpfs when there is one (file work is the
// bottleneck of several targets).
inline const std::string& ScratchRoot() {
    static const std::string root = [] {
        const char* base = std::getenv("FUZZ_SCRATCH");
        std::string pattern = base != nullptr ? base : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/mt-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) Fail("cannot create the scratch folder");
        return pattern;
    }();
    return root;
}

inline void RemoveTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        chmod(path.c_str(), 0700);
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") RemoveTree(path + "/" + name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// A fresh, empty folder below the scratch root.
inline std::string FreshFolder(const std::string& name) {
    const std::string path = ScratchRoot() + "/" + name;
    RemoveTree(path);
    if (mkdir(path.c_str(), 0700) != 0) Fail("cannot create", path);
    return path;
}

inline bool WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline bool ReadBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

inline bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Every path below `folder` (files and folders), relative to it.
inline void ListTree(const std::string& folder, std::set<std::string>& out, const std::string& prefix = {}) {
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            out.insert(prefix + name);
            struct stat st;
            const std::string full = folder + "/" + name;
            if (lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ListTree(full, out, prefix + name + "/");
        }
        closedir(dir);
    }
}

// Text mode as it lies on disk: CR LF read as LF, nothing else changed.
inline std::string DecodeLineEnds(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

// What text mode writes for `text`: every LF as CR LF.
inline std::string EncodeLineEnds(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// What a text-mode read delivers of a file's bytes: CR LF as LF, nothing from the first Ctrl-Z on.
inline std::string TextModeRead(std::string_view bytes) {
    const std::size_t ctrlZ = bytes.find('\x1a');
    return DecodeLineEnds(bytes.substr(0, ctrlZ));
}

}  // namespace fuzz
