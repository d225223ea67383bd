#pragma once
// What one split run works with: the input path and the five settings kept in the settings file.
#include <string>

namespace tesslin {

struct SplitSettings {
    std::string inputPath;       // NC input; replaced by the file the user picks when it cannot be opened
    std::string textBefore;      // written at the head of each program file
    std::string textAfter;       // written at the end of each program file
    std::string programAddress;  // only its first character is used
    std::string returnCode;      // a line that contains it ends a program
    std::string endCode;         // a line that contains it ends a program
};

// The values used when no settings file can be read: "%\r\n", "%\r\n", "O", "M98", "M30".
// inputPath is left alone.
void ApplyDefaultSettings(SplitSettings& settings);

}  // namespace tesslin
