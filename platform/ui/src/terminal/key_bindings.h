#pragma once
// Which key does what: one table for the dialog as a whole and one per kind of control, in the
// manner of Windows dialogs. The control that has the focus is asked first, then the dialog.
#include <span>

#include "terminal/keys.h"

namespace ui::terminal {

enum class Action {
    None,
    // dialog
    NextControl, PreviousControl, NextInGroup, PreviousInGroup, Cancel, SystemMenu, Enter,
    // buttons
    Press,
    // edit boxes
    Type, NewLine, DeleteBefore, DeleteAfter,
    CaretLeft, CaretRight, CaretUp, CaretDown, CaretHome, CaretEnd, CaretPageUp, CaretPageDown,
    // lists
    ItemUp, ItemDown, ItemPageUp, ItemPageDown, ItemFirst, ItemLast,
};

struct KeyBinding {
    KeyName key;
    Action action;
};

extern const std::span<const KeyBinding> kDialogKeys;
extern const std::span<const KeyBinding> kButtonKeys;
extern const std::span<const KeyBinding> kEditKeys;
extern const std::span<const KeyBinding> kNewLineEditKeys;  // multi-line with ES_WANTRETURN
extern const std::span<const KeyBinding> kListKeys;

Action ActionFor(std::span<const KeyBinding> table, KeyName key);

}  // namespace ui::terminal
