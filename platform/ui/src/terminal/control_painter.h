#pragma once
// Draws one control of a dialog in its cells.
#include "terminal/canvas.h"
#include "terminal/control_state.h"
#include "terminal/dialog_geometry.h"

namespace ui::terminal {

struct PaintContext {
    Canvas& canvas;
    const DialogGeometry& geometry;
};

struct CursorSpot {
    bool shown = false;
    int row = 0, col = 0;
};

// `marked`: the button Enter would press (the focused push button, else the default one).
void PaintButton(PaintContext& pc, const ControlState& c, bool focused, bool marked);
void PaintStaticText(PaintContext& pc, const ControlState& c);
void PaintGroupBox(PaintContext& pc, const ControlState& c);
void PaintIconPlaceholder(PaintContext& pc, const ControlState& c);
// Draws the text of `edit` in `r`, scrolled to its caret; returns where the caret is when focused.
CursorSpot PaintEditText(Canvas& canvas, const Rect& r, EditBuffer& edit, bool focused, bool enabled);
// The cells an edit box shows its text in: the middle row of a one-line box; inside the frame of
// a multi-line box that has one.
Rect EditTextRect(const DialogGeometry& geometry, const ControlState& c);
// Scrolls the edit box to its caret; returns where the caret is when the box has the focus.
CursorSpot PaintEditBox(PaintContext& pc, ControlState& c, bool focused);
void PaintListBox(PaintContext& pc, ControlState& c, bool focused);
// The rows a list box shows its entries in (for paging).
int ListRows(const DialogGeometry& geometry, const ControlState& c);

enum class FaceMark { Plain, Default, Disabled };
// The text of a button as drawn: "[ OK ]", "< OK >" for the button Enter presses, "( OK )" for a
// disabled button where the terminal cannot dim it; tighter when short of room.
std::wstring ButtonFace(std::wstring_view text, int cells, FaceMark mark);
inline std::wstring ButtonFace(std::wstring_view text, int cells, bool marked) {
    return ButtonFace(text, cells, marked ? FaceMark::Default : FaceMark::Plain);
}

}  // namespace ui::terminal
