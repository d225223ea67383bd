#pragma once
// Something drawn on the screen while it is open: a dialog, a message box, a picker, a menu.
// Layers stack; each redraw paints them from the bottom up, so a resize or a box closing
// leaves the windows below intact.

namespace ui::terminal {

class Layer {
public:
    virtual ~Layer() = default;
    virtual void Draw() = 0;
    // Called for the top layer after drawing: show the terminal cursor where typing goes, if anywhere.
    virtual void PlaceCursor() {}
};

}  // namespace ui::terminal
