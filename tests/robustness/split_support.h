#pragma once
// A split run in a scratch folder, and what it left there.
#include <map>
#include <string>
#include <vector>

#include "robustness_support.h"
#include "tesslin/engine.h"
#include "test_support.h"

namespace robustness {

using tesslin::test::RecordingInteraction;

inline tesslin::SplitSettings DefaultSettings(const std::string& inputPath) {
    tesslin::SplitSettings settings;
    tesslin::ApplyDefaultSettings(settings);
    settings.inputPath = inputPath;
    return settings;
}

// Every file in `folder` but `except`: name -> bytes.
inline std::map<std::string, std::string> FilesIn(const std::string& folder, const std::string& except = {}) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != except && entry.is_regular_file()) files[name] = ReadBytes(entry.path().string());
    }
    return files;
}

}  // namespace robustness
