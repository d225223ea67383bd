#pragma once
// The loop every modal layer runs: draw everything, wait for a key, hand it over; a resize just
// draws again.
#include "terminal/keys.h"
#include "terminal/terminal_session.h"

namespace ui::terminal {

template <class Done, class OnKey>
void RunModalLoop(Done done, OnKey onKey) {
    while (!done()) {
        RedrawScreen();
        const Key key = ReadKey();
        if (key.name == KeyName::Resize || key.name == KeyName::None) continue;
        onKey(key);
    }
}

}  // namespace ui::terminal
