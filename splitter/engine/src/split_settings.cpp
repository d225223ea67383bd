/*
 * Sets the default framing texts, codes and address, leaving inputPath untouched.
 */
#include "tesslin/split_settings.h"

namespace tesslin {

void ApplyDefaultSettings(SplitSettings& settings) {
    settings.textBefore = "%\r\n";
    settings.textAfter = "%\r\n";
    // Matches anywhere in a line, so M980 ends a program too.
    settings.returnCode = "M98";
    settings.endCode = "M30";
    settings.programAddress = "O";
}

}  // namespace tesslin
