#pragma once
// Where a dialog and its controls land on the screen. A dialog unit is a quarter of a cell
// across and an eighth down (x/4, y/8, to the nearest cell); when the screen is smaller than
// that the dialog is shrunk to fit, down to half that scale, and what still does not fit is cut
// off. Dialogs are centred.
#include "terminal/canvas.h"
#include "ui/dialog_template.h"

namespace ui::terminal {

class DialogGeometry {
public:
    DialogGeometry(int widthUnits, int heightUnits, int screenRows, int screenCols);

    Rect Frame() const { return frame_; }    // the dialog with its frame
    Rect Client() const { return client_; }  // inside the frame: the template's coordinates

    int Column(int xUnits) const;
    int Row(int yUnits) const;

    // The cells that a rectangle in dialog units covers (at least one).
    Rect Cells(int x, int y, int width, int height) const;
    Rect Cells(const ControlTemplate& control) const {
        return Cells(control.x, control.y, control.width, control.height);
    }
    // The row of a one-line control: the middle of its rectangle.
    int MiddleRow(const ControlTemplate& control) const;

    // Moves the whole dialog up by `rows`: a dialog taller than the screen scrolled.
    void ScrollBy(int rows);

private:
    int numX_, denX_, numY_, denY_;  // cells = units * num / den
    Rect frame_;
    Rect client_;
};

// How many rows a dialog `frameRows` tall, drawn from the top of a screen `screenRows` tall, is
// scrolled up so that the rows [targetTop, targetTop + targetRows) of the unscrolled screen show,
// moving as little as possible from `current` (the top of a target taller than the screen shows).
// 0 when the dialog fits; a negative targetRows only keeps `current` within range.
int ScrollToShow(int current, int targetTop, int targetRows, int frameRows, int screenRows);

}  // namespace ui::terminal
