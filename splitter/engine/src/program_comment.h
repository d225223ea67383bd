#pragma once
// The line a split leaves in the remainder file where a program starts.
#include <cstdio>
#include <string>

namespace tesslin {

inline std::string ProgramComment(int number) {
    char text[64];
    std::snprintf(text, sizeof text, "( INSERT PROGRAM NUMBER = %04d )\n", number);
    return text;
}

}  // namespace tesslin
