#pragma once
// Runs a split on an input file PART.NC in a scratch folder and collects what it left there.
#include <map>
#include <string>
#include <vector>

#include "tesslin/split_programs.h"
#include "test_support.h"

namespace tesslin::test {

inline constexpr const char* kInputName = "PART.NC";

SplitSettings DefaultSettings();

struct SplitOutcome {
    bool result = false;
    RecordingInteraction interaction;
    std::map<std::string, std::string> files;  // every file of the folder but the input: name -> bytes
    std::vector<std::string> listed;           // the listed paths, as names in the folder
};

// Writes `input` as PART.NC into `folder` (unless `writeInput` is false), splits it with
// `settings` (inputPath set to that file) and collects the outcome.
SplitOutcome RunSplit(const ScratchFolder& folder, const std::string& input, SplitSettings settings,
                      bool writeInput = true);

// Every file of the folder but the input.
std::map<std::string, std::string> OutputFiles(const ScratchFolder& folder);

}  // namespace tesslin::test
