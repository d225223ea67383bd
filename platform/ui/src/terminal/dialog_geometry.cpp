#include "terminal/dialog_geometry.h"

#include <algorithm>

namespace ui::terminal {

namespace {

constexpr int kUnitsPerColumn = 4;
constexpr int kUnitsPerRow = 8;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Scale num/den for one axis: 1/natural, or the room available when that is smaller,
// but not below half the natural scale.
void Scale(int units, int room, int natural, int& num, int& den) {
    num = 1;
    den = natural;
    if (units <= 0 || CeilDiv(units, natural) <= room) return;
    if (room * 2 * natural < units) {  // less than half: keep half and let the screen cut it
        den = natural * 2;
        return;
    }
    num = std::max(room, 1);
    den = units;
}

}  // namespace

DialogGeometry::DialogGeometry(int widthUnits, int heightUnits, int screenRows, int screenCols) {
    widthUnits = std::max(widthUnits, 1);
    heightUnits = std::max(heightUnits, 1);
    Scale(widthUnits, screenCols - 2, kUnitsPerColumn, numX_, denX_);
    Scale(heightUnits, screenRows - 2, kUnitsPerRow, numY_, denY_);
    const int cols = std::max(1, CeilDiv(widthUnits * numX_, denX_));
    const int rows = std::max(1, CeilDiv(heightUnits * numY_, denY_));
    frame_.rows = rows + 2;
    frame_.cols = cols + 2;
    frame_.row = std::max(0, (screenRows - frame_.rows) / 2);
    frame_.col = std::max(0, (screenCols - frame_.cols) / 2);
    client_ = {frame_.row + 1, frame_.col + 1, rows, cols};
}

// Rounded to the nearest cell: a label just above a box stays on its own row.
int DialogGeometry::Column(int xUnits) const { return client_.col + (2 * xUnits * numX_ + denX_) / (2 * denX_); }
int DialogGeometry::Row(int yUnits) const { return client_.row + (2 * yUnits * numY_ + denY_) / (2 * denY_); }

Rect DialogGeometry::Cells(int x, int y, int width, int height) const {
    // A box starts on the first row wholly inside it, so the label above it keeps its row.
    const int left = Column(x);
    const int top = client_.row + CeilDiv(y * numY_, denY_);
    const int right = std::max(left + 1, Column(x + width));
    const int bottom = std::max(top + 1, Row(y + height));
    return {top, left, bottom - top, right - left};
}

void DialogGeometry::ScrollBy(int rows) {
    frame_.row -= rows;
    client_.row -= rows;
}

int ScrollToShow(int current, int targetTop, int targetRows, int frameRows, int screenRows) {
    if (frameRows <= screenRows) return 0;
    int scroll = current;
    if (targetRows >= 0) {
        if (targetTop + targetRows - scroll > screenRows) scroll = targetTop + targetRows - screenRows;
        if (targetTop < scroll) scroll = targetTop;
    }
    return std::clamp(scroll, 0, frameRows - screenRows);
}

int DialogGeometry::MiddleRow(const ControlTemplate& control) const {
    return Row(control.y + control.height / 2);
}

}  // namespace ui::terminal
