#include "script/script_window.h"

#include <algorithm>
#include <cstdio>

#include "common/list_order.h"

namespace ui::script {
namespace {

constexpr unsigned long kVisible = 0x10000000;

// ES_UPPERCASE: the edit control turns every letter a to z it receives into a capital.
std::string UpperCased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return "button";
        case ControlKind::Edit: return "edit";
        case ControlKind::Static: return "static";
        case ControlKind::Group: return "group";
        case ControlKind::List: return "list";
        case ControlKind::Icon: return "icon";
    }
    return "static";
}

}  // namespace

ScriptWindow::ScriptWindow(const DialogTemplate& dialog) : dialog_(dialog) {
    controls_.reserve(dialog.controls.size());
    for (const ControlTemplate& control : dialog.controls) {
        ControlState state;
        state.control = &control;
        state.text = control.kind == ControlKind::Edit && control.upperCase ? UpperCased(control.text) : control.text;
        state.enabled = !control.disabled;
        state.visible = (control.style & kVisible) != 0;
        controls_.push_back(std::move(state));
    }
}

void ScriptWindow::End(int code) {
    if (ended_) return;
    ended_ = true;
    code_ = code;
}

ControlState* ScriptWindow::Find(int controlId) {
    for (ControlState& state : controls_) {
        if (state.control->id == controlId) return &state;
    }
    return nullptr;
}

const ControlState* ScriptWindow::Find(int controlId) const {
    return const_cast<ScriptWindow*>(this)->Find(controlId);
}

// A program that names a control its template lacks has a fault; Windows would ignore the call.
ControlState* ScriptWindow::Lookup(int controlId, const char* operation) {
    ControlState* state = Find(controlId);
    if (state == nullptr) {
        std::fprintf(stderr, "dialog script: %s: dialog %d has no control %d\n", operation, dialog_.id, controlId);
    }
    return state;
}

const ControlState* ScriptWindow::Lookup(int controlId, const char* operation) const {
    return const_cast<ScriptWindow*>(this)->Lookup(controlId, operation);
}

void ScriptWindow::Enable(int controlId, bool enable) {
    ControlState* state = Lookup(controlId, "enable");
    if (state == nullptr) return;
    state->enabled = enable;
    if (!enable && focus_ >= 0 && &controls_[static_cast<std::size_t>(focus_)] == state) focus_ = -1;
}

bool ScriptWindow::IsEnabled(int controlId) const {
    const ControlState* state = Lookup(controlId, "is enabled");
    return state != nullptr && state->enabled;
}

void ScriptWindow::SetText(int controlId, const std::string& utf8Text) {
    ControlState* state = Lookup(controlId, "set text");
    if (state == nullptr) return;
    const ControlTemplate& control = *state->control;
    state->text = control.kind == ControlKind::Edit && control.upperCase ? UpperCased(utf8Text) : utf8Text;
}

std::string ScriptWindow::GetText(int controlId) const {
    const ControlState* state = Lookup(controlId, "get text");
    return state == nullptr ? std::string() : state->text;
}

void ScriptWindow::AddListString(int controlId, const std::string& utf8Text) {
    ControlState* state = Lookup(controlId, "add list string");
    if (state == nullptr) return;
    if (state->control->kind != ControlKind::List) {
        std::fprintf(stderr, "dialog script: add list string: control %d is not a list box\n", controlId);
        return;
    }
    auto& items = state->items;
    if (state->control->sorted) {
        items.insert(std::upper_bound(items.begin(), items.end(), utf8Text, ListSortsBefore), utf8Text);
    } else {
        items.push_back(utf8Text);
    }
}

int ScriptWindow::FocusedControlId() const {
    return focus_ < 0 ? 0 : controls_[static_cast<std::size_t>(focus_)].control->id;
}

ControlState* ScriptWindow::Focused() { return focus_ < 0 ? nullptr : &controls_[static_cast<std::size_t>(focus_)]; }

void ScriptWindow::AppendSystemMenuItem(unsigned, const std::string&) {}

bool ScriptWindow::CanTakeFocus(const ControlState& state) const {
    return state.enabled && state.visible && state.control->tabStop;
}

void ScriptWindow::SetFocus(int controlId) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].control->id == controlId) {
            if (controls_[i].enabled) focus_ = static_cast<int>(i);
            return;
        }
    }
}

void ScriptWindow::FocusFirstTabStop() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (CanTakeFocus(controls_[i])) {
            focus_ = static_cast<int>(i);
            return;
        }
    }
}

void ScriptWindow::FocusNextTabStop() {
    const std::size_t count = controls_.size();
    const std::size_t start = focus_ < 0 ? count - 1 : static_cast<std::size_t>(focus_);
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t i = (start + step) % count;
        if (CanTakeFocus(controls_[i])) {
            focus_ = static_cast<int>(i);
            return;
        }
    }
}

int ScriptWindow::DefaultButtonId() const {
    for (const ControlState& state : controls_) {
        if (state.control->isDefault) return state.control->id;
    }
    return 1;
}

void ScriptWindow::AppendText(ControlState& edit, const std::string& utf8Text) {
    SetText(edit.control->id, edit.text + utf8Text);
}

void ScriptWindow::Dump(const LineSink& out) const {
    for (const ControlState& state : controls_) {
        out("control " + std::to_string(state.control->id) + " " + KindName(state.control->kind) + " " +
            (state.enabled ? "enabled " : "disabled ") + Quote(state.text));
        for (const std::string& item : state.items) out("item " + Quote(item));
    }
}

}  // namespace ui::script
