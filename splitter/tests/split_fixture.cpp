/*
 * Runs SplitPrograms on an input in a scratch folder and gathers its result, the files left behind
 * and the listed paths cut down to names, ready for tests to compare.
 */
#include "split_fixture.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace tesslin::test {

SplitSettings DefaultSettings() {
    SplitSettings settings;
    ApplyDefaultSettings(settings);
    return settings;
}

std::map<std::string, std::string> OutputFiles(const ScratchFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.Names()) {
        if (name == kInputName) continue;
        const std::string path = folder.PathOf(name);
        // A folder is entered as "<folder>" instead of being read, so one that stands in an
        // output's place still shows up in a comparison.
        files[name] = platform::IsDirectory(path) ? "<folder>" : ReadBytes(path);
    }
    return files;
}

SplitOutcome RunSplit(const ScratchFolder& folder, const std::string& input, SplitSettings settings,
                      bool writeInput) {
    const std::string inputPath = folder.PathOf(kInputName);
    if (writeInput) WriteBytes(inputPath, input);
    // `settings` is a copy, so the caller's inputPath stays as it was.
    settings.inputPath = inputPath;

    SplitOutcome outcome;
    outcome.result = SplitPrograms(settings, outcome.interaction);
    outcome.files = OutputFiles(folder);
    const std::string prefix = folder.PathOf("");
    for (const std::string& path : outcome.interaction.listed) {
        EXPECT_EQ(path.compare(0, prefix.size(), prefix), 0) << path << " lies outside " << prefix;
        outcome.listed.push_back(path.substr(prefix.size()));
    }
    return outcome;
}

}  // namespace tesslin::test
