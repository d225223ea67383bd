#pragma once
// The host application's toolbars that an upgrade makes sure the layout file knows.
#include <cstdint>

namespace moravel {

struct ToolbarRow {
    const char* key;        // matched in layout lines without regard to letter case
    const char* bitmap;     // Base + ".bmp", for the old line style
    const char* newBitmap;  // Base + "_New.bmp", for the new line style
    std::int32_t group;     // 0 or 1; -1 in the end row
};

// 32 rows in a fixed order, then an end row with empty texts and group -1.
extern const ToolbarRow ToolbarTable[];

}  // namespace moravel
