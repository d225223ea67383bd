#pragma once
#include <string>

// The mark that the host application puts after the input path when it starts Tesslin.
inline constexpr const char* kRunMarker = "~e01b4l0a";

// The input path in Tesslin's command line: the text before the run marker, less the one
// character in front of it (the blank that separates them); the whole line when there is no
// marker. Quotes stay where they are.
std::string InputPathFromCommandLine(const std::string& commandLine);
