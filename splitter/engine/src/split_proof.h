#pragma once
// A finished split proves itself: the files it left merge back into its input.
#include <string>

#include "tesslin/split_settings.h"

namespace tesslin {

// Merges the files beside settings.inputPath as they now lie on disk and compares the result with
// the input as text mode reads it. Empty when they agree; otherwise the path of the first file
// that differs or cannot be merged. Framings that the merge cannot read one way only (empty texts
// with a number seen twice, ...) prove nothing and count as agreeing.
std::string UnprovenFile(const SplitSettings& settings);

}  // namespace tesslin
