/*
 * Runs a dialog template as a modal window on the terminal: it draws the controls, turns keys into
 * actions and sends the resulting commands to the dialog. RunModal opens a layer, lets the dialog
 * initialise itself, then feeds keys to HandleKey until End has set the flag. HandleKey picks an
 * action from the key tables, and Perform passes it to an edit buffer, a list caret, the model or
 * the system menu. The model holds focus and text, while each edit box also has its own buffer, so
 * the two are brought into step after a change. Draw settles the scroll first, and key handling
 * uses that same scrolled geometry.
 */
#include "terminal/dialog_window.h"

#include <algorithm>

#include "terminal/canvas.h"
#include "terminal/curses_wide.h"
#include "terminal/dialog_geometry.h"
#include "terminal/modal_loop.h"
#include "terminal/palette.h"
#include "terminal/terminal_session.h"
#include "terminal/text_cells.h"
#include "ui/app.h"

namespace ui::terminal {

namespace {

constexpr unsigned kCommandClose = 0xF060;  // SC_CLOSE
constexpr char kCloseText[] = "閉じる(&C)";

// LINES and COLS are read at each call, so the geometry follows the screen size that curses holds
// at that moment.
DialogGeometry UnscrolledGeometry(const DialogTemplate& t) { return DialogGeometry(t.width, t.height, LINES, COLS); }

// The keys of the focused control.
std::span<const KeyBinding> KeysOf(const ControlState& c, const DialogModel& model) {
    // An edit box has two key tables, chosen by whether the model says the focus wants Enter for
    // itself. Kinds without keys of their own give an empty span, and HandleKey then falls back on
    // kDialogKeys.
    switch (c.tpl->kind) {
        case ControlKind::Button: return kButtonKeys;
        case ControlKind::Edit: return model.FocusWantsEnter() ? kNewLineEditKeys : kEditKeys;
        case ControlKind::List: return kListKeys;
        default: return {};
    }
}

}  // namespace

// The model is built over the member template_, not over the argument, so template_ must stay
// declared before model_.
DialogWindow::DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate)
    : dialog_(dialog), template_(dialogTemplate), model_(template_) {
    controls_.reserve(template_.controls.size());
    // Control i stands for model index i. Focused() and Draw() index controls_ with the model's
    // focus and rely on this.
    for (int i = 0; i < model_.Count(); ++i) controls_.emplace_back(model_, i);
    if (template_.hasSystemMenu) systemMenu_.push_back({kCommandClose, kCloseText, false});
}

DialogWindow::~DialogWindow() = default;

int DialogWindow::RunModal() {
    // Failure returns before the dialog is attached, so there is nothing to undo.
    if (!OpenLayer(*this)) return -1;
    // Attached before OnInitDialog, so the dialog already has its window while it initialises, and
    // detached again before the return because this object may not outlive the call.
    DialogAccess::AttachWindow(dialog_, this);
    // Shown only after initialisation, as Windows does: a message box from OnInitDialog stands alone.
    const int before = model_.Focus();
    model_.FinishInit(dialog_.OnInitDialog());
    // Selects an edit box only if initialisation moved the focus to it; one that had the focus all
    // along keeps its caret.
    SelectIfFocusMoved(before);
    visible_ = true;
    RunModalLoop([this] { return ended_; }, [this](const Key& key) { HandleKey(key); });
    // From here Draw does nothing and FocusedControlId gives 0, before the views are released.
    visible_ = false;
    for (auto& control : controls_) {
        if (control.view) control.view->Release();
    }
    CloseLayer(*this);
    DialogAccess::AttachWindow(dialog_, nullptr);
    // The last End call sets the result; without one it is still IDCANCEL.
    return code_;
}

// --- WindowBackend -------------------------------------------------------

void DialogWindow::End(int code) {
    // Only records the request. RunModal does the closing after the loop has seen the flag, so the
    // dialog may call this from inside its own handlers.
    ended_ = true;
    code_ = code;
}

void DialogWindow::Enable(int controlId, bool enable) {
    ControlState* control = Find(controlId);
    if (control == nullptr) return;
    // If the focus is elsewhere after the change, the edit box that received it is selected just
    // as after Tab. An unknown id is ignored.
    const int before = model_.Focus();
    model_.Enable(control->index, enable);
    SelectIfFocusMoved(before);
}

bool DialogWindow::IsEnabled(int controlId) const {
    const ControlState* control = Find(controlId);
    // An unknown id counts as disabled.
    return control != nullptr && control->Enabled();
}

void DialogWindow::SetText(int controlId, const std::string& utf8Text) {
    ControlState* control = Find(controlId);
    if (control == nullptr) return;
    model_.SetText(control->index, utf8Text);
    // The buffer is filled from the model's copy, not from the argument, so it starts from what
    // the model stored. This also resets its caret, selection and scroll.
    if (control->tpl->kind == ControlKind::Edit) control->edit.SetText(model_.Text(control->index));
}

std::string DialogWindow::GetText(int controlId) const {
    const ControlState* control = Find(controlId);
    if (control == nullptr || control->tpl->kind == ControlKind::List) return {};  // a list box has no window text
    return control->Text();
}

void DialogWindow::AddListString(int controlId, const std::string& utf8Text) {
    ControlState* control = Find(controlId);
    if (control != nullptr) model_.AddEntry(control->index, utf8Text);
}

int DialogWindow::FocusedControlId() const {
    // While a box or another dialog is open over this one, none of its controls has the focus.
    if (!visible_ || !IsTopLayer(*this)) return 0;
    return model_.FocusedId();
}

void DialogWindow::SetWaitCursor(bool on) { SetBusy(on); }

void DialogWindow::SetWaitText(const std::string& utf8Text) { SetBusyText(utf8Text); }

void DialogWindow::AppendSystemMenuItem(unsigned command, const std::string& utf8Text) {
    // Each call adds two entries, a blank one with the flag set and then the item: two calls on a
    // dialog with a system menu leave 1 + 2 * 2 = 5 entries.
    systemMenu_.push_back({0, {}, true});
    systemMenu_.push_back({command, utf8Text, false});
}

// --- drawing -------------------------------------------------------------

void DialogWindow::Draw() {
    if (!visible_) return;
    // Must come before Geometry(), which reads the scroll_ set here.
    ScrollToFocus();
    const DialogGeometry geometry = Geometry();
    const Rect frame = geometry.Frame();
    Canvas frameCanvas(frame);
    frameCanvas.Fill(frame, Look(Role::Dialog));
    frameCanvas.Frame(frame, Look(Role::Dialog));
    const std::wstring caption = WideFromUtf8(template_.caption);
    // In a frame 20 columns wide the caption is clipped to 14 cells; with a space on either side
    // it takes 16, which leaves two columns of the frame at each end.
    if (!caption.empty() && frame.cols > 6) {
        frameCanvas.Text(frame.row, frame.col + 2, L" " + ClipToCells(caption, frame.cols - 6) + L" ",
                         frame.cols - 4, Look(Role::Caption));
    }
    // Should OnPaint lead to another Draw of this dialog, the inner one skips OnPaint and paints
    // just the controls, which stops endless recursion.
    if (!painting_) {
        painting_ = true;
        dialog_.OnPaint();  // the dialog's own painting comes before its controls, as on Windows
        painting_ = false;
    }

    Canvas client(geometry.Client());
    PaintContext pc{client, geometry};
    const int marked = model_.MarkedButtonId();
    // Cleared on every pass, so that no cursor is left from an edit box that has since lost the
    // focus; only an edit box that reports a shown spot sets it again.
    cursor_ = {};
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        ControlState& control = controls_[i];
        const bool focused = static_cast<int>(i) == model_.Focus();
        if (!control.IsVisible()) continue;
        switch (control.tpl->kind) {
            case ControlKind::Button:
                PaintButton(pc, control, focused, control.tpl->id == marked);
                break;
            case ControlKind::Edit: {
                const CursorSpot spot = PaintEditBox(pc, control, focused);
                if (spot.shown) cursor_ = spot;
                break;
            }
            case ControlKind::Static: PaintStaticText(pc, control); break;
            case ControlKind::Group: PaintGroupBox(pc, control); break;
            case ControlKind::List: PaintListBox(pc, control, focused); break;
            case ControlKind::Icon: PaintIconPlaceholder(pc, control); break;
        }
    }
}

void DialogWindow::PlaceCursor() {
    // Uses the spot left by the last Draw, so it has to run after it.
    if (!cursor_.shown) return;
    curs_set(1);
    move(cursor_.row, cursor_.col);
}

// --- keys ----------------------------------------------------------------

void DialogWindow::HandleKey(const Key& key) {
    // The program sees every key-down first and may swallow it.
    const int virtualKey = VirtualKeyOf(key);
    CWinApp* app = CWinApp::Current();
    // A virtual key of 0 means the key has no counterpart, and the program is not asked about it.
    if (virtualKey != 0 && app != nullptr && app->PreTranslateKeyDown(virtualKey)) return;
    // The program may have ended the dialog without claiming the key; the key must then not act on
    // it.
    if (ended_) return;

    Action action = Action::None;
    // The focused control's table is asked first, so its meaning of a key wins over the dialog's.
    // A disabled control adds no keys, but the dialog's keys still work.
    if (ControlState* focused = Focused(); focused != nullptr && focused->Enabled()) {
        action = ActionFor(KeysOf(*focused, model_), key.name);
    }
    if (action == Action::None) action = ActionFor(kDialogKeys, key.name);
    Perform(action, key);
}

void DialogWindow::Perform(Action action, const Key& key) {
    ControlState* focused = Focused();
    switch (action) {
        case Action::None: return;
        case Action::NextControl: PressDialogKey(DialogKey::Tab); return;
        case Action::PreviousControl: PressDialogKey(DialogKey::BackTab); return;
        case Action::NextInGroup: PressDialogKey(DialogKey::Down); return;
        case Action::PreviousInGroup: PressDialogKey(DialogKey::Up); return;
        case Action::Cancel: Activate(PressDialogKey(DialogKey::Escape)); return;
        case Action::SystemMenu: OpenSystemMenu(); return;
        case Action::Enter:
            // The focused push button, else the default one; a disabled default button beeps.
            if (const int command = PressDialogKey(DialogKey::Enter); command != 0) {
                // A command of 0 means that there was no button to press.
                Activate(command);
            } else {
                beep();
            }
            return;
        case Action::Press:
            if (focused != nullptr) PressButton(focused->tpl->id);
            return;
        case Action::ItemUp:
        case Action::ItemDown:
        case Action::ItemPageUp:
        case Action::ItemPageDown:
        case Action::ItemFirst:
        case Action::ItemLast:
            if (focused != nullptr) ListAction(*focused, action);
            return;
        default:
            // What remains are typing, deleting and caret moves, which concern edit boxes alone;
            // Type takes its character from key.ch.
            if (focused != nullptr) EditAction(*focused, action, key);
            return;
    }
}

void DialogWindow::EditAction(ControlState& control, Action action, const Key& key) {
    EditBuffer& edit = control.edit;
    // A page is the number of text rows that the box shows on the screen now.
    const int page = EditTextRect(Geometry(), control).rows;
    bool refused = false;
    switch (action) {
        case Action::Type: refused = !edit.Type(key.ch); break;
        case Action::NewLine: refused = !edit.NewLine(); break;
        case Action::DeleteBefore: refused = !edit.Backspace(); break;
        case Action::DeleteAfter: refused = !edit.Delete(); break;
        case Action::CaretLeft: edit.Left(); break;
        case Action::CaretRight: edit.Right(); break;
        case Action::CaretUp: edit.Up(); break;
        case Action::CaretDown: edit.Down(); break;
        case Action::CaretHome: edit.Home(); break;
        case Action::CaretEnd: edit.End(); break;
        case Action::CaretPageUp: edit.PageUp(page); break;
        case Action::CaretPageDown: edit.PageDown(page); break;
        default: break;
    }
    // Only a read-only box beeps. Backspace at the very start of the text is refused too, but
    // silently.
    if (refused && edit.Style().readOnly) beep();
    // Copied back after every action, caret moves included, so the model's text never lags behind
    // the buffer.
    model_.SetText(control.index, edit.Text());
}

void DialogWindow::ListAction(ControlState& control, Action action) {
    // At least one row, so that a page step still moves the caret in a list squeezed to nothing.
    // With 8 rows visible, a page moves it by 8 entries.
    const int rows = std::max(1, ListRows(Geometry(), control));
    ListCaret& list = control.list;
    const int count = control.EntryCount();
    switch (action) {
        case Action::ItemUp: list.MoveCaret(-1, rows, count); break;
        case Action::ItemDown: list.MoveCaret(+1, rows, count); break;
        case Action::ItemPageUp: list.MoveCaret(-rows, rows, count); break;
        case Action::ItemPageDown: list.MoveCaret(+rows, rows, count); break;
        case Action::ItemFirst: list.CaretToEnd(false, rows, count); break;
        case Action::ItemLast: list.CaretToEnd(true, rows, count); break;
        default: break;
    }
}

// --- focus and buttons -----------------------------------------------------

ControlState* DialogWindow::Find(int controlId) {
    // When several controls share an id, the first in template order is found.
    for (auto& control : controls_) {
        if (control.tpl->id == controlId) return &control;
    }
    return nullptr;
}

const ControlState* DialogWindow::Find(int controlId) const {
    for (const auto& control : controls_) {
        if (control.tpl->id == controlId) return &control;
    }
    return nullptr;
}

DialogGeometry DialogWindow::Geometry() const {
    DialogGeometry geometry = UnscrolledGeometry(template_);
    // Scrolling by 3 puts the frame of a tall dialog at row -3, so its rows may be negative.
    geometry.ScrollBy(scroll_);
    return geometry;
}

// A dialog taller than the screen is scrolled so that the focused control shows.
void DialogWindow::ScrollToFocus() {
    // ScrollToShow expects unscrolled rows; with Geometry() the present scroll would be counted
    // twice.
    const DialogGeometry geometry = UnscrolledGeometry(template_);
    // Without a focused control the negative row count only keeps scroll_ in range. With one at
    // row 26, one row high, in a frame of 30 rows on a screen of 24, scroll_ goes from 0 to 26 + 1
    // - 24 = 3.
    int top = 0, rows = -1;
    if (const ControlState* focused = Focused()) {
        const Rect cells = geometry.Cells(*focused->tpl);
        top = cells.row;
        rows = cells.rows;
    }
    scroll_ = ScrollToShow(scroll_, top, rows, geometry.Frame().rows, LINES);
}

// A negative focus index means that no control has the focus, so callers must check for null.
ControlState* DialogWindow::Focused() { return model_.Focus() >= 0 ? &controls_[model_.Focus()] : nullptr; }

int DialogWindow::PressDialogKey(DialogKey key) {
    const int before = model_.Focus();
    const int command = model_.Press(key);
    SelectIfFocusMoved(before);
    return command;
}

// An edit box reached from the keyboard has its whole text selected, so typing replaces it.
void DialogWindow::SelectIfFocusMoved(int before) {
    ControlState* focused = Focused();
    // A key that leaves the focus where it was keeps the caret and selection of the edit box.
    if (focused != nullptr && focused->index != before && focused->tpl->kind == ControlKind::Edit) {
        focused->edit.SelectAll();
    }
}

void DialogWindow::PressButton(int controlId) {
    const ControlState* control = Find(controlId);
    if (control == nullptr || !control->Enabled()) return;  // a disabled button does nothing
    Activate(controlId);
}

void DialogWindow::Activate(int controlId) { DialogAccess::Command(dialog_, controlId); }

void DialogWindow::OpenSystemMenu() {
    if (!template_.hasSystemMenu || systemMenu_.empty()) return;
    const Rect frame = Geometry().Frame();
    // The title row of a scrolled dialog may lie above the screen, so the menu's row is held at 0
    // or below it on the screen.
    const auto command = RunPopupMenu(systemMenu_, std::max(0, frame.row + 1), frame.col + 1);
    if (!command) return;
    // A true result means the dialog has dealt with the command itself, and the default closing is
    // skipped.
    if (dialog_.OnSysCommand(*command)) return;
    if (*command == kCommandClose) {
        // Closing is cancelling, unless the Cancel button is there and disabled (as on Windows).
        const ControlState* cancel = Find(IDCANCEL);
        if (cancel == nullptr || cancel->Enabled()) dialog_.OnCancel();
    }
}

}  // namespace ui::terminal
