#pragma once
#include <string>
#include <string_view>

namespace tesslin {

// Path of an output file beside the input: `namePart` goes before the first dot of the file name
// (a dot in the first place of the name does not count), or at the end of a name without one.
// PART.NC with _O0010 gives PART_O0010.NC.
std::string OutputPath(const std::string& inputPath, const std::string& namePart);

// "_O" followed by the program number as "%04d": 10 gives _O0010, -5 gives _O-005.
std::string ProgramNamePart(int programNumber);

// The name part of the remainder file.
inline constexpr std::string_view kRemainderNamePart = "_etc";

// The name part of the n-th merged file of one input: "_merged" for 1, then "_merged2", ... up to
// kMergedNameMax.
std::string MergedNamePart(int n);
inline constexpr int kMergedNameMax = 9999;

// The input a file of this name was written for by a split (a program file or the remainder
// file) or a merge (up to kMergedNameMax): PART.NC for PART_O0010.NC, PART_etc.NC, PART_merged.NC
// and PART_merged2.NC. Letters compare in any case (part_o0010.nc gives part.nc), as file
// patterns match them. Empty for any other name.
std::string InputPathOfOutput(const std::string& path);

}  // namespace tesslin
