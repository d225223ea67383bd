/*
 * Gives the engine tests their file helpers and a scripted user. Inputs and outputs pass as raw
 * bytes, so comparisons see the exact line ends on disk. The scripted user hands queued paths to
 * the run and keeps what it was shown, for the test to check afterwards.
 */
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/file_system.h"
#include "platform/path.h"

namespace tesslin::test {

namespace fs = std::filesystem;

std::string ScratchFolder::PathOf(const std::string& name) const {
    return platform::WithTrailingSeparator(Path()) + name;
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path())) names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) { return fs::exists(path); }

void MakeFolder(const std::string& path) { fs::create_directories(path); }

std::string SamplesFolder() {
    const std::string executable = platform::ExecutablePath();
    const std::size_t separator = platform::LastSeparatorPosition(executable);
    // Keeps the separator: in /b/t it is at 2, and the first 3 characters give /b/.
    const std::string folder = executable.substr(0, separator + 1);
    const char sep = platform::PathSeparator();
    return folder + "tesslin-test-data" + sep + "nc-samples";
}

std::string OnDisk(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        // A CR already before the LF stays, so CR LF becomes CR CR LF.
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool RecordingInteraction::PickInputFile(std::string& path) {
    // Cancelled requests count too; they leave path untouched.
    ++pickCount;
    if (answers.empty()) return false;
    path = answers.front();
    answers.erase(answers.begin());
    return true;
}

void RecordingInteraction::ShowFileList(CFifo& fileList) {
    listShown = true;
    // Empties the list until Pop gives null; each text is copied before it is freed.
    while (void* text = fileList.Pop()) {
        listed.emplace_back(static_cast<const char*>(text));
        FreePathText(text);
    }
}

}  // namespace tesslin::test
