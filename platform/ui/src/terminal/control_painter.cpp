/*
 * Draws each kind of control in the same steps: the geometry turns its template into cells, its
 * state gives the text and look, and the canvas clips the result. EditTextRect and ListRows take
 * the same frame decisions as the painters, so these must change together or the caret and paging
 * no longer match the drawing. Painting an edit or list box also scrolls it to its caret, which is
 * why those painters take a state they can change. Where there are no colours, brackets and frames
 * carry the difference instead.
 */
#include "terminal/control_painter.h"

#include <algorithm>

#include "terminal/palette.h"
#include "terminal/text_cells.h"

namespace ui::terminal {

namespace {

constexpr unsigned long kAlignCenter = 0x1;   // SS_CENTER, ES_CENTER
constexpr unsigned long kAlignRight = 0x2;    // SS_RIGHT, ES_RIGHT
constexpr unsigned long kNoPrefix = 0x80;     // SS_NOPREFIX
constexpr unsigned long kBorder = 0x00800000; // WS_BORDER

attr_t FaceLook(const ControlState& c) { return c.Enabled() ? Look(Role::Dialog) : Look(Role::Disabled); }

std::wstring ShownText(const ControlState& c) {
    const std::wstring wide = WideFromUtf8(c.Text());
    // Windows styles give the low bits a different meaning for each kind of control, so this bit
    // is tested for static texts only.
    if (c.tpl->kind == ControlKind::Static && (c.tpl->style & kNoPrefix) != 0) return wide;
    return WithoutAccessMarks(wide);
}

int AlignedColumn(const Rect& r, int textCells, unsigned long style) {
    // Centring wins when both bits are set. A 4-cell text in 10 cells starts 6 cells in when
    // right-aligned and 3 when centred; a text wider than the area starts at its left edge.
    if ((style & kAlignRight) != 0 && (style & kAlignCenter) == 0) return r.col + std::max(0, r.cols - textCells);
    if ((style & kAlignCenter) != 0) return r.col + std::max(0, (r.cols - textCells) / 2);
    return r.col;
}

// Draws `text` seen from cell `leftCell` on; a wide character cut by the left edge shows as blank.
void TextFromCell(Canvas& canvas, int row, int col, std::wstring_view text, int leftCell, int cells,
                  attr_t look) {
    int pos = 0;
    int lead = 0;
    std::size_t first = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int w = CellWidth(text[i]);
        if (pos >= leftCell) {
            first = i;
            break;
        }
        pos += w;
        // For a wide character followed by "a", seen from cell 1, the wide one ends at 2, so lead
        // is 1 and "a" is drawn one cell in. The cell before it isn't touched and keeps the
        // background painted earlier.
        if (pos > leftCell) lead = pos - leftCell;
    }
    // The line ends to the left of the visible part, so there is nothing to draw.
    if (first == text.size()) return;
    canvas.Text(row, col + lead, text.substr(first), cells - lead, look);
}

bool Framed(const ControlState& c, const Rect& r) {
    // A frame takes two rows and two columns; requiring three of each leaves at least one cell
    // inside.
    return (c.tpl->style & kBorder) != 0 && r.rows >= 3 && r.cols >= 3;
}

}  // namespace

std::wstring ButtonFace(std::wstring_view text, int cells, FaceMark mark) {
    const wchar_t open = mark == FaceMark::Default ? L'<' : mark == FaceMark::Disabled ? L'(' : L'[';
    const wchar_t close = mark == FaceMark::Default ? L'>' : mark == FaceMark::Disabled ? L')' : L']';
    const int textCells = CellWidth(text);
    // "OK" needs 6 cells with its inner spaces. In 5 cells it becomes "[OK]", and a longer label
    // is cut to the cells between the brackets.
    if (textCells + 4 <= cells) return std::wstring{open, L' '} + std::wstring(text) + std::wstring{L' ', close};
    return std::wstring{open} + ClipToCells(text, std::max(cells - 2, 0)) + std::wstring{close};
}

void PaintButton(PaintContext& pc, const ControlState& c, bool focused, bool marked) {
    const Rect cells = pc.geometry.Cells(*c.tpl);
    const int row = pc.geometry.MiddleRow(*c.tpl);
    // Round brackets are used only without colours. With colours a disabled button keeps its usual
    // brackets and is told apart by its look.
    const FaceMark mark = !c.Enabled() && !HasColours() ? FaceMark::Disabled
                          : marked                     ? FaceMark::Default
                                                       : FaceMark::Plain;
    const std::wstring face = ButtonFace(ShownText(c), cells.cols, mark);
    const int width = CellWidth(face);
    const int col = cells.col + std::max(0, (cells.cols - width) / 2);
    attr_t look = FaceLook(c);
    if (focused && c.Enabled()) look = Look(Role::Focus);
    if (marked && c.Enabled()) look |= A_BOLD;
    pc.canvas.Text(row, col, face, cells.cols, look);
}

void PaintStaticText(PaintContext& pc, const ControlState& c) {
    const Rect r = pc.geometry.Cells(*c.tpl);
    const attr_t look = FaceLook(c);
    const std::wstring text = ShownText(c);
    // Template heights are in dialog units, 8 to a line of text: 8 to 15 give one line and 24
    // gives three. The minimum of 1 keeps very low controls visible.
    const int lineCapacity = std::max(1, c.tpl->height / 8);
    if (lineCapacity == 1) {
        // Only the first wrapped line is shown. front() relies on WrapToCells returning at least
        // one line, even for an empty text.
        const std::wstring line = WrapToCells(text, r.cols).front();
        const int row = pc.geometry.MiddleRow(*c.tpl);
        pc.canvas.Text(row, AlignedColumn(r, CellWidth(line), c.tpl->style), line, r.cols, look);
        return;
    }
    const auto lines = WrapToCells(text, r.cols);
    const int rows = std::min({static_cast<int>(lines.size()), r.rows, lineCapacity});
    for (int i = 0; i < rows; ++i) {
        const int cells = CellWidth(lines[i]);
        pc.canvas.Text(r.row + i, AlignedColumn(r, cells, c.tpl->style), lines[i], r.cols, look);
    }
}

void PaintGroupBox(PaintContext& pc, const ControlState& c) {
    Rect r = pc.geometry.Cells(*c.tpl);
    // Canvas::Frame draws nothing below two rows, so a very low group box is made taller to keep
    // its frame.
    r.rows = std::max(r.rows, 2);
    const attr_t look = FaceLook(c);
    pc.canvas.Frame(r, look);
    const std::wstring text = ShownText(c);
    // Two corners and two spaces take 4 cells, so a title needs at least 5 columns.
    if (!text.empty() && r.cols > 4) {
        pc.canvas.Text(r.row, r.col + 1, L" " + ClipToCells(text, r.cols - 4) + L" ", r.cols - 2, look);
    }
}

void PaintIconPlaceholder(PaintContext& pc, const ControlState& c) {
    // A terminal shows no images: the icon's place is marked.
    const Rect r = pc.geometry.Cells(*c.tpl);
    pc.canvas.Text(r.row, r.col, L"[*]", r.cols, FaceLook(c));
}

CursorSpot PaintEditText(Canvas& canvas, const Rect& r, EditBuffer& edit, bool focused, bool enabled) {
    const attr_t look = enabled ? Look(Role::Field) : Look(Role::Disabled);
    canvas.Fill(r, look);
    // Must come before TopLine and LeftCell are read below, since scrolling changes both.
    edit.ScrollToCaret(r.rows, r.cols);
    const attr_t textLook = focused && edit.AllSelected() ? Look(Role::Selected) : look;
    const auto& lines = edit.Lines();
    for (int i = 0; i < r.rows; ++i) {
        const int line = edit.TopLine() + i;
        if (line >= static_cast<int>(lines.size())) break;
        TextFromCell(canvas, r.row + i, r.col, lines[line], edit.LeftCell(), r.cols, textLook);
    }
    CursorSpot spot;
    if (focused && enabled) {
        spot.row = r.row + edit.CaretLine() - edit.TopLine();
        spot.col = r.col + edit.CaretCell() - edit.LeftCell();
        const Rect clip = canvas.Clip();
        // The caret can be scrolled into the box yet lie outside the clip; then the spot is
        // reported as not shown.
        spot.shown = spot.row >= clip.row && spot.row < clip.Bottom() && spot.col >= clip.col && spot.col < clip.Right();
    }
    return spot;
}

namespace {

bool EditFramed(const ControlState& c, const Rect& cells) {
    // The frame marks out a multi-line box only where there is no field colour to do so.
    return c.tpl->multiLine && !HasColours() && Framed(c, cells);
}

}  // namespace

Rect EditTextRect(const DialogGeometry& geometry, const ControlState& c) {
    const Rect r = geometry.Cells(*c.tpl);
    if (!c.tpl->multiLine) return {geometry.MiddleRow(*c.tpl), r.col, 1, r.cols};
    if (EditFramed(c, r)) return {r.row + 1, r.col + 1, r.rows - 2, r.cols - 2};
    return r;
}

CursorSpot PaintEditBox(PaintContext& pc, ControlState& c, bool focused) {
    const Rect cells = pc.geometry.Cells(*c.tpl);
    if (EditFramed(c, cells)) pc.canvas.Frame(cells, FaceLook(c));
    return PaintEditText(pc.canvas, EditTextRect(pc.geometry, c), c.edit, focused, c.Enabled());
}

int ListRows(const DialogGeometry& geometry, const ControlState& c) {
    const Rect r = geometry.Cells(*c.tpl);
    return Framed(c, r) ? r.rows - 2 : r.rows;
}

void PaintListBox(PaintContext& pc, ControlState& c, bool focused) {
    Rect r = pc.geometry.Cells(*c.tpl);
    if (Framed(c, r)) {
        pc.canvas.Frame(r, FaceLook(c));
        r = {r.row + 1, r.col + 1, r.rows - 2, r.cols - 2};
    }
    // Uses the rows inside the frame, so it has to follow the shrinking of r; with the outer
    // height the caret could end up hidden below the last visible row.
    c.list.ScrollToCaret(r.rows, c.EntryCount());
    // The view is created only for list controls, so this painter must not be called for another
    // kind.
    c.view->Paint(pc.canvas, r, c.Entries(), c.list, focused, c.Enabled());
}

}  // namespace ui::terminal
