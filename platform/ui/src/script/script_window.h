#pragma once
// A dialog as the script backend models it: the template's controls with their texts, enabled
// states, list items and the keyboard focus.
#include <string>
#include <vector>

#include "script/transcript.h"
#include "ui/dialog_template.h"
#include "ui/window_backend.h"

namespace ui::script {

struct ControlState {
    const ControlTemplate* control = nullptr;
    std::string text;
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> items;  // list boxes, in display order
};

class ScriptWindow : public WindowBackend {
public:
    explicit ScriptWindow(const DialogTemplate& dialog);

    // WindowBackend
    void End(int code) override;
    void Enable(int controlId, bool enable) override;
    bool IsEnabled(int controlId) const override;
    void SetText(int controlId, const std::string& utf8Text) override;
    std::string GetText(int controlId) const override;
    void AddListString(int controlId, const std::string& utf8Text) override;
    int FocusedControlId() const override;
    void SetWaitCursor(bool) override {}
    void SetIcon(int) override {}
    void AppendSystemMenuItem(unsigned command, const std::string& utf8Text) override;
    bool IsMinimized() const override { return false; }
    void DrawIconCentered(int) override {}

    const DialogTemplate& Template() const { return dialog_; }
    bool Ended() const { return ended_; }
    int Code() const { return code_; }

    ControlState* Find(int controlId);
    const ControlState* Find(int controlId) const;
    ControlState* Focused();
    void SetFocus(int controlId);
    void FocusFirstTabStop();
    void FocusNextTabStop();
    // The button that Enter presses when the focus is not on a push button (IDOK without one).
    int DefaultButtonId() const;
    // Types `utf8Text` at the end of an edit control, as the keyboard does.
    void AppendText(ControlState& edit, const std::string& utf8Text);
    void Dump(const LineSink& out) const;

private:
    bool CanTakeFocus(const ControlState& state) const;
    ControlState* Lookup(int controlId, const char* operation);
    const ControlState* Lookup(int controlId, const char* operation) const;

    const DialogTemplate& dialog_;
    std::vector<ControlState> controls_;
    int focus_ = -1;  // index into controls_
    bool ended_ = false;
    int code_ = 0;
};

}  // namespace ui::script
