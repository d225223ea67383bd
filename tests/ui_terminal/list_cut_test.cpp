// The created-files list in a terminal narrower than its paths: the end of each path is shown.
#include <gtest/gtest.h>

#include <clocale>

#include "terminal/list_view.h"
#include "terminal/text_cells.h"

namespace ui::terminal {
namespace {

TEST(ListViewCut, KeepsTheEndOfAPathInWholeCharacters) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    struct Case {
        const wchar_t* text;
        int cells;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"/nc/PART_O0010.NC", 17, L"/nc/PART_O0010.NC"},           // fits exactly: unchanged
        {L"/deep/folder/PART_O0010.NC", 12, L"\u2026RT_O0010.NC"},  // the program number stays
        {L"/工程表_O0010.NC", 12, L"\u2026表_O0010.NC"},             // a wide character that fits
        {L"/工程表_O0010.NC", 11, L"\u2026_O0010.NC"},               // one that would be cut in half
        {L"/xe\u0301abc", 4, L"\u2026abc"},                         // a mark without its base is dropped
        {L"/xe\u0301abc", 5, L"\u2026e\u0301abc"},                  // and kept with it
        {L"/PART.NC", 0, L""},
    };
    for (const Case& c : cases) {
        const std::wstring shown = FitEndToCells(c.text, c.cells);
        EXPECT_EQ(shown, c.shown) << c.cells;
        EXPECT_LE(CellWidth(shown), c.cells) << c.cells;
    }
}

}  // namespace
}  // namespace ui::terminal
