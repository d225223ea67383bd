#pragma once
// Drawing on the screen inside a clipping rectangle, in cells. Wide characters cut by an edge
// become blanks, so nothing half-drawn spills over a neighbour.
#include <string_view>

#include "terminal/curses_wide.h"

namespace ui::terminal {

struct Rect {
    int row = 0, col = 0, rows = 0, cols = 0;
    int Bottom() const { return row + rows; }  // one past the last row
    int Right() const { return col + cols; }   // one past the last column
    bool Empty() const { return rows <= 0 || cols <= 0; }
};

Rect Intersect(const Rect& a, const Rect& b);
Rect ScreenRect();

class Canvas {
public:
    explicit Canvas(Rect clip);
    const Rect& Clip() const { return clip_; }

    void Fill(const Rect& area, attr_t look);
    // Draws `text` from (row, col), at most `maxCells` cells; returns the cells used.
    int Text(int row, int col, std::wstring_view text, int maxCells, attr_t look);
    // A frame on the edge of `area`.
    void Frame(const Rect& area, attr_t look);
    void HorizontalLine(int row, int col, int cells, attr_t look);

private:
    bool Visible(int row, int col) const;
    // Puts `cell` on the screen. A wide character of which only the second half would be
    // overwritten is blanked first: curses (6.4) otherwise loses track of that screen line.
    void Put(int row, int col, const cchar_t& cell);
    void PutBlank(int row, int col, attr_t look);
    void PutLine(int row, int col, const cchar_t* glyph, attr_t look);

    Rect clip_;
};

}  // namespace ui::terminal
