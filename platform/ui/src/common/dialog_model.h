#pragma once
// An open dialog as every non-Windows backend sees it: the template's controls with their texts
// and enabled states, the keyboard focus, the default button, and what the dialog keys do. The
// rules are those of Windows' dialog manager (IsDialogMessage):
// - Tab / Shift+Tab walk the WS_TABSTOP controls that are visible and enabled, round the end.
// - The arrow keys (when the focused control has no use for them) walk the focused control's
//   group, the controls from one WS_GROUP to the next, skipping hidden and disabled ones (and
//   texts, frames and icons, which a user cannot work with).
// - Enter presses the focused push button, else the default push button (IDOK without one);
//   nothing when that button is disabled.
// - Escape is IDCANCEL.
// - A control that is disabled while it has the focus hands it on to the next tab stop, as
//   WM_NEXTDLGCTL would; with none left no control has the focus. (Windows only says that a
//   disabled control cannot have the focus and leaves the keyboard dead until the user clicks;
//   moving on keeps the keyboard usable.)
// - A list box keeps its entries (LB_ADDSTRING), sorted with LBS_SORT.
// The backends draw or record this state and keep only what drawing needs (caret, scrolling).
#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace ui {

enum class DialogKey { Tab, BackTab, Enter, Escape, Left, Up, Right, Down };

class DialogModel {
public:
    explicit DialogModel(const DialogTemplate& dialog);

    const DialogTemplate& Template() const { return dialog_; }
    int Count() const { return static_cast<int>(controls_.size()); }
    const ControlTemplate& Control(int index) const { return *controls_[Slot(index)].control; }
    int IndexOf(int controlId) const;  // -1 when the template has no such control

    bool IsEnabled(int index) const { return controls_[Slot(index)].enabled; }
    bool IsVisible(int index) const;
    void Enable(int index, bool enable);

    // The window text; an ES_UPPERCASE edit box turns the letters a to z into capitals.
    const std::string& Text(int index) const { return controls_[Slot(index)].text; }
    void SetText(int index, const std::string& utf8Text);

    // The entries of a list box, in display order; none for other controls.
    const std::vector<std::string>& Entries(int index) const { return controls_[Slot(index)].entries; }
    // LB_ADDSTRING: returns the entry's index, -1 when the control is no list box.
    int AddEntry(int index, const std::string& utf8Text);

    int Focus() const { return focus_; }  // index, -1 when no control has the focus
    int FocusedId() const { return focus_ < 0 ? 0 : Control(focus_).id; }
    // SetFocus: refused (false) for a disabled or hidden control.
    bool SetFocus(int index);
    bool CanTakeFocus(int index) const { return IsEnabled(index) && IsVisible(index); }
    bool IsTabStop(int index) const { return Control(index).tabStop && CanTakeFocus(index); }
    // After OnInitDialog: true from it, or no focus yet, puts the focus on the first tab stop.
    void FinishInit(bool focusFirstTabStop);

    // The button that Enter presses when the focus is not on a push button.
    int DefaultButtonId() const;
    // The button Enter would press now, drawn as the default one; 0 when that is no push button.
    int MarkedButtonId() const;

    // A dialog key; returns the command it gives (the id of a WM_COMMAND) or 0.
    int Press(DialogKey key);
    // Enter goes to the focused control itself (a multi-line edit box with ES_WANTRETURN).
    bool FocusWantsEnter() const;

private:
    struct ControlData {
        const ControlTemplate* control;
        std::string text;
        bool enabled;
        std::vector<std::string> entries;
    };
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
    void MoveFocus(int step);
    void MoveInGroup(int step);
    bool TakesArrowFocus(int index) const;
    int GroupStart(int index) const;
    int GroupEnd(int index) const;  // one past the group's last control

    const DialogTemplate& dialog_;
    std::vector<ControlData> controls_;
    int focus_ = -1;
};

}  // namespace ui
