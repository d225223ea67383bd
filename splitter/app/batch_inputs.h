#pragma once
// The files a batch splits, worked out from the words after the switch before the first split.
// A word with '*' or '?' that is no file itself is expanded: the files that match it, in name
// order (folders left out), or the word as it is when none does (it then fails to open). Each
// file is taken once, however many names or words reach it. A wildcard leaves out the outputs of
// an earlier split or merge that lie beside their input (PART_O0010.NC, PART_etc.NC,
// PART_merged.NC beside PART.NC, letters in any case); a file named as it is is always taken.
#include <string>
#include <vector>

struct BatchInputs {
    std::vector<std::string> files;  // in the order of the words
    long skipped = 0;                // files left out and not taken through another word
};

BatchInputs CollectBatchInputs(const std::vector<std::string>& words);
