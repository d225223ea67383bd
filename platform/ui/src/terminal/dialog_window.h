#pragma once
// A dialog of the program drawn in the terminal and run modally: the window that CDialog talks to.
#include <string>
#include <vector>

#include "common/dialog_model.h"
#include "common/window_backend.h"
#include "terminal/control_painter.h"
#include "terminal/control_state.h"
#include "terminal/dialog_geometry.h"
#include "terminal/key_bindings.h"
#include "terminal/layer.h"
#include "terminal/popup_menu.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace ui::terminal {

class DialogWindow final : public WindowBackend, public Layer {
public:
    DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Attaches itself to the dialog, initialises it, runs until it ends; -1 without a terminal.
    int RunModal();

    // WindowBackend
    void End(int code) override;
    void Enable(int controlId, bool enable) override;
    bool IsEnabled(int controlId) const override;
    void SetText(int controlId, const std::string& utf8Text) override;
    std::string GetText(int controlId) const override;
    void AddListString(int controlId, const std::string& utf8Text) override;
    int FocusedControlId() const override;
    void SetWaitCursor(bool on) override;
    void SetWaitText(const std::string& utf8Text) override;
    // A terminal has no icons: setting and drawing one does nothing, and the dialog is never
    // minimised. The icon control of a template shows a placeholder instead.
    void SetIcon(int iconId) override { (void)iconId; }
    void AppendSystemMenuItem(unsigned command, const std::string& utf8Text) override;
    bool IsMinimized() const override { return false; }
    void DrawIconCentered(int iconId) override { (void)iconId; }

    // Layer
    void Draw() override;
    void PlaceCursor() override;

private:
    ControlState* Find(int controlId);
    const ControlState* Find(int controlId) const;
    ControlState* Focused();
    DialogGeometry Geometry() const;  // where the dialog is drawn now, scrolled
    void ScrollToFocus();

    void HandleKey(const Key& key);
    void Perform(Action action, const Key& key);
    void EditAction(ControlState& control, Action action, const Key& key);
    void ListAction(ControlState& control, Action action);
    // A dialog key through the model; an edit box that the key brings the focus to has its text
    // selected, as on Windows.
    int PressDialogKey(DialogKey key);
    void SelectIfFocusMoved(int before);
    void PressButton(int controlId);
    void Activate(int controlId);
    void OpenSystemMenu();

    CDialog& dialog_;
    DialogTemplate template_;
    DialogModel model_;  // over template_
    std::vector<ControlState> controls_;  // in template order, as the model's
    std::vector<MenuEntry> systemMenu_;
    bool visible_ = false;
    bool ended_ = false;
    bool painting_ = false;
    int scroll_ = 0;  // rows scrolled off the top of a dialog taller than the screen
    int code_ = IDCANCEL;
    CursorSpot cursor_;
};

}  // namespace ui::terminal
