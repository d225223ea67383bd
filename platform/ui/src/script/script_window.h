#pragma once
// A dialog as the script backend records it: the shared dialog model.
#include <string>

#include "common/dialog_model.h"
#include "common/window_backend.h"
#include "script/transcript.h"
#include "ui/dialog_template.h"

namespace ui::script {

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
    int FocusedControlId() const override { return model_.FocusedId(); }
    void SetWaitCursor(bool) override {}
    void SetIcon(int) override {}
    void AppendSystemMenuItem(unsigned, const std::string&) override {}
    bool IsMinimized() const override { return false; }
    void DrawIconCentered(int) override {}

    DialogModel& Model() { return model_; }
    const DialogTemplate& Template() const { return model_.Template(); }
    bool Ended() const { return ended_; }
    int Code() const { return code_; }

    // Types `utf8Text` at the end of the focused edit box, as the keyboard does.
    void TypeIntoFocus(const std::string& utf8Text);
    void Dump(const LineSink& out) const;

private:
    int Lookup(int controlId, const char* operation) const;

    DialogModel model_;
    bool ended_ = false;
    int code_ = 0;
};

}  // namespace ui::script
