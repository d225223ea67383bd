#pragma once
// A finished split proves itself: the files it left merge back into its input.
#include <string>

#include "tesslin/split_settings.h"
#include "platform/text_digest.h"

namespace tesslin {

// Merges the files beside settings.inputPath as they now lie on disk and compares the result with
// the input as text mode reads it. Empty when they agree; otherwise the path of the first file
// that differs or cannot be merged. Framings that the merge cannot read one way only (empty texts
// with a number seen twice, ...) prove nothing and count as agreeing.
std::string UnprovenFile(const SplitSettings& settings);

// The quick proof, without reading the input again: merges the files as their bytes lie on disk
// (MergeLineEnds::AsWritten) and compares the digest of the result with `expected`, the digest the
// split took of what it read (line ends as CR LF, less the empty lines it dropped). That text
// holds no LF without a CR and no Ctrl-Z, so where the digests agree, text mode reads the files
// as the merge did and nothing needs converting. True when they agree. False proves nothing
// either way: then UnprovenFile decides and names the file. Always false for a text before or
// after that ends in a CR.
bool ProvenByDigest(const SplitSettings& settings, const platform::Digest& expected);

}  // namespace tesslin
