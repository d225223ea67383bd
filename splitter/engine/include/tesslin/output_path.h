#pragma once
#include <string>

namespace tesslin {

// Path of an output file beside the input: `namePart` goes before the first dot of the file name
// (a dot in the first place of the name does not count), or at the end of a name without one.
// PART.NC with _O0010 gives PART_O0010.NC.
std::string OutputPath(const std::string& inputPath, const std::string& namePart);

// "_O" followed by the program number as "%04d": 10 gives _O0010, -5 gives _O-005.
std::string ProgramNamePart(int programNumber);

}  // namespace tesslin
