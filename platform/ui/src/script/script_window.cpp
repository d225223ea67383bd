/*
 * Stands in for a native window: the program names controls by id, and each such call is turned
 * into an index-based call on the dialog model. An id the template lacks is reported on stderr,
 * and the call then does nothing or returns false or an empty text, so the run goes on. Ending the
 * dialog only records a flag and a code, which the loop running it has to check.
 */
#include "script/script_window.h"

#include <cstdio>

namespace ui::script {
namespace {

// These words are part of the transcript, so changing one changes the output for its readers.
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

ScriptWindow::ScriptWindow(const DialogTemplate& dialog) : model_(dialog) {}

void ScriptWindow::End(int code) {
    // The first call wins: End(1) followed by End(2) leaves the code at 1.
    if (ended_) return;
    ended_ = true;
    code_ = code;
}

// A program that names a control its template lacks has a fault; Windows would ignore the call.
int ScriptWindow::Lookup(int controlId, const char* operation) const {
    const int index = model_.IndexOf(controlId);
    if (index < 0) {
        std::fprintf(stderr, "dialog script: %s: dialog %d has no control %d\n", operation, Template().id, controlId);
    }
    return index;
}

void ScriptWindow::Enable(int controlId, bool enable) {
    const int index = Lookup(controlId, "enable");
    if (index >= 0) model_.Enable(index, enable);
}

bool ScriptWindow::IsEnabled(int controlId) const {
    const int index = Lookup(controlId, "is enabled");
    return index >= 0 && model_.IsEnabled(index);
}

void ScriptWindow::SetText(int controlId, const std::string& utf8Text) {
    const int index = Lookup(controlId, "set text");
    if (index >= 0) model_.SetText(index, utf8Text);
}

std::string ScriptWindow::GetText(int controlId) const {
    const int index = Lookup(controlId, "get text");
    return index < 0 ? std::string() : model_.Text(index);
}

void ScriptWindow::AddListString(int controlId, const std::string& utf8Text) {
    const int index = Lookup(controlId, "add list string");
    // A negative result from AddEntry means the control exists but holds no list. An unknown id
    // was already reported by Lookup and isn't reported twice.
    if (index >= 0 && model_.AddEntry(index, utf8Text) < 0) {
        std::fprintf(stderr, "dialog script: add list string: control %d is not a list box\n", controlId);
    }
}

void ScriptWindow::TypeIntoFocus(const std::string& utf8Text) {
    const int index = model_.Focus();
    if (index < 0) return;
    model_.SetText(index, model_.Text(index) + utf8Text);
}

void ScriptWindow::Dump(const LineSink& out) const {
    for (int i = 0; i < model_.Count(); ++i) {
        const ControlTemplate& control = model_.Control(i);
        out("control " + std::to_string(control.id) + " " + KindName(control.kind) + " " +
            (model_.IsEnabled(i) ? "enabled " : "disabled ") + Quote(model_.Text(i)));
        for (const std::string& item : model_.Entries(i)) out("item " + Quote(item));
    }
}

}  // namespace ui::script
