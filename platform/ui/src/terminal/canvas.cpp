/*
 * Draws text, fills and frames cell by cell on the curses standard screen. A cell outside the clip
 * is dropped, and one that would cut a wide character in half first has the other half blanked,
 * which means reading back what is already on the screen. The clip is cut to the screen size once,
 * on construction, so a canvas kept across a resize still has the old limits. Nothing here
 * refreshes the terminal; that is left to the caller.
 */
#include "terminal/canvas.h"

#include <algorithm>

#include "terminal/text_cells.h"

namespace ui::terminal {

Rect Intersect(const Rect& a, const Rect& b) {
    const int top = std::max(a.row, b.row);
    const int left = std::max(a.col, b.col);
    const int bottom = std::min(a.Bottom(), b.Bottom());
    const int right = std::min(a.Right(), b.Right());
    // Rectangles that don't meet give a size of zero, not a negative one: rows 0 to 4 against rows
    // 8 to 9 give top 8, bottom 5 and so 0 rows.
    return {top, left, std::max(0, bottom - top), std::max(0, right - left)};
}

Rect ScreenRect() { return {0, 0, LINES, COLS}; }

Canvas::Canvas(Rect clip) : clip_(Intersect(clip, ScreenRect())) {}

namespace {

wchar_t CharAt(int row, int col) {
    cchar_t cell;
    // Reading a cell also moves the curses cursor. A cell that can't be read counts as a space,
    // which is narrow and so ends any run of wide characters.
    if (mvin_wch(row, col, &cell) == ERR) return L' ';
    wchar_t wch[CCHARW_MAX + 1] = {};
    attr_t attrs = 0;
    short pair = 0;
    if (getcchar(&cell, wch, &attrs, &pair, nullptr) == ERR) return L' ';
    return wch[0];
}

// Whether (row, col) holds the second half of a wide character. Curses reports both halves as
// the same character, so a run of equal wide characters is counted from its start.
bool IsSecondHalf(int row, int col) {
    if (col <= 0) return false;
    const wchar_t c = CharAt(row, col);
    if (CellWidth(c) != 2) return false;
    int start = col;
    while (start > 0 && CharAt(row, start - 1) == c) --start;
    // With three equal wide characters in columns 4 to 9, column 7 is 3 past the start; that is
    // odd, so it is a second half.
    return (col - start) % 2 == 1;
}

}  // namespace

void Canvas::Put(int row, int col, const cchar_t& cell) {
    if (IsSecondHalf(row, col)) {
        cchar_t half;
        wchar_t wch[CCHARW_MAX + 1] = {};
        attr_t attrs = A_NORMAL;
        short pair = 0;
        // The blank takes over the attributes and colour pair of the character it replaces, so the
        // neighbouring cell keeps its background.
        if (mvin_wch(row, col - 1, &half) == OK) getcchar(&half, wch, &attrs, &pair, nullptr);
        const wchar_t space[] = {L' ', L'\0'};
        cchar_t blank;
        setcchar(&blank, space, attrs, pair, nullptr);
        mvadd_wch(row, col - 1, &blank);
    }
    mvadd_wch(row, col, &cell);
}

bool Canvas::Visible(int row, int col) const {
    return row >= clip_.row && row < clip_.Bottom() && col >= clip_.col && col < clip_.Right();
}

void Canvas::PutBlank(int row, int col, attr_t look) {
    if (!Visible(row, col)) return;
    cchar_t cell;
    const wchar_t blank[] = {L' ', L'\0'};
    // setcchar takes the colour pair as a separate argument, so the colour bits are removed from
    // the attributes.
    setcchar(&cell, blank, look & ~A_COLOR, static_cast<short>(PAIR_NUMBER(look)), nullptr);
    Put(row, col, cell);
}

void Canvas::PutLine(int row, int col, const cchar_t* glyph, attr_t look) {
    if (!Visible(row, col)) return;
    // Keep the glyph's own character and alternate-charset bit; take colour and attributes from `look`.
    wchar_t wch[CCHARW_MAX + 1] = {};
    attr_t glyphAttrs = 0;
    short glyphPair = 0;
    if (getcchar(glyph, wch, &glyphAttrs, &glyphPair, nullptr) == ERR) return;
    cchar_t cell;
    setcchar(&cell, wch, (look & ~A_COLOR) | (glyphAttrs & A_ALTCHARSET),
             static_cast<short>(PAIR_NUMBER(look)), nullptr);
    Put(row, col, cell);
}

void Canvas::Fill(const Rect& area, attr_t look) {
    const Rect r = Intersect(area, clip_);
    for (int y = r.row; y < r.Bottom(); ++y) {
        for (int x = r.col; x < r.Right(); ++x) PutBlank(y, x, look);
    }
}

int Canvas::Text(int row, int col, std::wstring_view text, int maxCells, attr_t look) {
    int used = 0;
    for (wchar_t c : text) {
        const int w = CellWidth(c);
        if (w == 0) continue;  // combining marks are not drawn on their own
        // A wide character that doesn't fit ends the text: two of them with maxCells 3 use 2
        // cells, and the third is left unpainted.
        if (used + w > maxCells) break;
        const int x = col + used;
        const bool whole = Visible(row, x) && Visible(row, x + w - 1);
        if (whole) {
            const wchar_t glyph[] = {Printable(c), L'\0'};
            cchar_t cell;
            setcchar(&cell, glyph, look & ~A_COLOR, static_cast<short>(PAIR_NUMBER(look)), nullptr);
            Put(row, x, cell);
        } else {
            for (int k = 0; k < w; ++k) PutBlank(row, x + k, look);
        }
        // Counted even when the character was clipped away, so the result and the position of
        // later characters don't depend on the clip.
        used += w;
    }
    return used;
}

void Canvas::HorizontalLine(int row, int col, int cells, attr_t look) {
    for (int x = col; x < col + cells; ++x) PutLine(row, x, WACS_HLINE, look);
}

void Canvas::Frame(const Rect& area, attr_t look) {
    // Below two rows or columns the opposite edges would coincide, so nothing is drawn.
    if (area.rows < 2 || area.cols < 2) return;
    const int top = area.row, bottom = area.Bottom() - 1;
    const int left = area.col, right = area.Right() - 1;
    HorizontalLine(top, left + 1, area.cols - 2, look);
    HorizontalLine(bottom, left + 1, area.cols - 2, look);
    for (int y = top + 1; y < bottom; ++y) {
        PutLine(y, left, WACS_VLINE, look);
        PutLine(y, right, WACS_VLINE, look);
    }
    PutLine(top, left, WACS_ULCORNER, look);
    PutLine(top, right, WACS_URCORNER, look);
    PutLine(bottom, left, WACS_LLCORNER, look);
    PutLine(bottom, right, WACS_LRCORNER, look);
}

}  // namespace ui::terminal
