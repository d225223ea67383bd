/*
 * Holds the state of an open dialog by control index and works out what keys do to it, without
 * drawing anything. Construction copies texts and enabled states from the template, FinishInit
 * then places the focus, and Press either moves it or returns a command id for the caller to carry
 * out. Every focus change goes through a check that the control is enabled and visible, and
 * disabling the focused control moves the focus away, so the focus never rests on a disabled
 * control.
 */
#include "common/dialog_model.h"

#include "common/list_order.h"
#include "common/window_styles.h"
#include "ui/dialog.h"

namespace ui {
namespace {

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters are all 0x80 or above and
// pass unchanged.
std::string UpperCased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

// Keeps a reference to the template and pointers to its controls, so the template must outlive the
// model and its control list must not change.
DialogModel::DialogModel(const DialogTemplate& dialog) : dialog_(dialog) {
    controls_.reserve(dialog.controls.size());
    for (const ControlTemplate& control : dialog.controls) controls_.push_back({&control, {}, !control.disabled, {}});
    // Goes through SetText so that initial texts get the capitals rule too.
    for (int i = 0; i < Count(); ++i) SetText(i, Control(i).text);
}

// The first match wins, so of several controls sharing id -1 only the first is found.
int DialogModel::IndexOf(int controlId) const {
    for (int i = 0; i < Count(); ++i) {
        if (Control(i).id == controlId) return i;
    }
    return -1;
}

bool DialogModel::IsVisible(int index) const { return (Control(index).style & kStyleVisible) != 0; }

void DialogModel::Enable(int index, bool enable) {
    controls_[Slot(index)].enabled = enable;
    if (enable || focus_ != index) return;
    // The flag is already cleared, so the walk can't choose this control again; an unchanged focus
    // means nobody took it.
    MoveFocus(+1);
    if (focus_ == index) focus_ = -1;  // no other tab stop to take it
}

void DialogModel::SetText(int index, const std::string& utf8Text) {
    const ControlTemplate& control = Control(index);
    controls_[Slot(index)].text =
        control.kind == ControlKind::Edit && control.upperCase ? UpperCased(utf8Text) : utf8Text;
}

int DialogModel::AddEntry(int index, const std::string& utf8Text) {
    const ControlTemplate& control = Control(index);
    if (control.kind != ControlKind::List) return -1;
    return AddListEntry(controls_[Slot(index)].entries, utf8Text, control.sorted);
}

bool DialogModel::SetFocus(int index) {
    if (!CanTakeFocus(index)) return false;
    focus_ = index;
    return true;
}

// A focus set during initialisation survives only when the argument is false. Without any tab stop
// the focus stays as it was.
void DialogModel::FinishInit(bool focusFirstTabStop) {
    if (!focusFirstTabStop && focus_ >= 0) return;
    for (int i = 0; i < Count(); ++i) {
        if (IsTabStop(i)) {
            focus_ = i;
            return;
        }
    }
}

int DialogModel::DefaultButtonId() const {
    for (int i = 0; i < Count(); ++i) {
        if (IsPushButton(Control(i)) && Control(i).isDefault) return Control(i).id;
    }
    return IDOK;
}

int DialogModel::MarkedButtonId() const {
    if (focus_ >= 0 && IsPushButton(Control(focus_))) return Control(focus_).id;
    const int index = IndexOf(DefaultButtonId());
    return index >= 0 && IsPushButton(Control(index)) ? Control(index).id : 0;
}

// Press doesn't ask this itself and would still return a button's id, so the caller has to check
// before passing Enter on.
bool DialogModel::FocusWantsEnter() const {
    if (focus_ < 0) return false;
    const ControlTemplate& control = Control(focus_);
    return control.kind == ControlKind::Edit && control.multiLine && control.wantReturn;
}

int DialogModel::Press(DialogKey key) {
    switch (key) {
        case DialogKey::Tab: MoveFocus(+1); return 0;
        case DialogKey::BackTab: MoveFocus(-1); return 0;
        case DialogKey::Left:
        case DialogKey::Up: MoveInGroup(-1); return 0;
        case DialogKey::Right:
        case DialogKey::Down: MoveInGroup(+1); return 0;
        case DialogKey::Escape: return IDCANCEL;
        case DialogKey::Enter: {
            if (focus_ >= 0 && IsPushButton(Control(focus_))) return Control(focus_).id;
            const int id = DefaultButtonId();
            const int index = IndexOf(id);
            // An id with no control in the template is still returned, so Enter gives IDOK in a
            // dialog without buttons.
            return index >= 0 && !IsEnabled(index) ? 0 : id;
        }
    }
    return 0;
}

void DialogModel::MoveFocus(int step) {
    const int count = Count();
    // Without a focus the start is chosen so that the first step lands on an end: with 5 controls,
    // forward goes from -1 to 0 and backward from 0 to 4.
    int index = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (IsTabStop(index)) {
            focus_ = index;
            return;
        }
    }
}

// The first control of a dialog starts a group whether or not it has WS_GROUP.
int DialogModel::GroupStart(int index) const {
    while (index > 0 && (Control(index).style & kStyleGroup) == 0) --index;
    return index;
}

// Steps past the control first, since its own WS_GROUP starts the group and must not end it.
int DialogModel::GroupEnd(int index) const {
    ++index;
    while (index < Count() && (Control(index).style & kStyleGroup) == 0) ++index;
    return index;
}

// Texts, frames and icons in a group are passed over: only controls a user works with take the focus.
bool DialogModel::TakesArrowFocus(int index) const {
    const ControlKind kind = Control(index).kind;
    return CanTakeFocus(index) && kind != ControlKind::Static && kind != ControlKind::Group && kind != ControlKind::Icon;
}

// With groups starting at 2 and 5 and the focus on 4, first is 2, size 3 and offset 2; a step of
// +1 wraps to offset 0, control 2. The focused control itself isn't tried, so a group of one keeps
// its focus.
void DialogModel::MoveInGroup(int step) {
    if (focus_ < 0) return;
    const int first = GroupStart(focus_);
    const int size = GroupEnd(focus_) - first;
    int offset = focus_ - first;
    for (int tried = 1; tried < size; ++tried) {
        // Adding size keeps the remainder from going negative when stepping back from offset 0.
        offset = (offset + step + size) % size;
        if (TakesArrowFocus(first + offset)) {
            focus_ = first + offset;
            return;
        }
    }
}

}  // namespace ui
