#include "tesslin/split_settings.h"

namespace tesslin {

void ApplyDefaultSettings(SplitSettings& settings) {
    // Whole new strings are moved in: assigning literals in place trips GCC 12's -Wrestrict at -O3.
    settings.textBefore = std::string("%\r\n");
    settings.textAfter = std::string("%\r\n");
    settings.returnCode = std::string("M98");
    settings.endCode = std::string("M30");
    settings.programAddress = std::string("O");
}

}  // namespace tesslin
