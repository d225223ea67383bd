#pragma once
// A plain model of a split run, line by line on whole strings in memory, to hold the block-wise
// engine against.
#include <map>
#include <string>
#include <vector>

#include "tesslin/split_settings.h"

namespace tesslin::test {

struct ReferenceOutcome {
    std::map<std::string, std::string> files;  // name part ("_etc", "_O0001") -> bytes on disk
    std::vector<std::string> listed;           // name parts, in creation order
    std::string kept;                          // the input as text, less the empty lines outside programs
};

// `fileBytes` as they lie on disk.
ReferenceOutcome ReferenceSplit(const std::string& fileBytes, const SplitSettings& settings);

}  // namespace tesslin::test
