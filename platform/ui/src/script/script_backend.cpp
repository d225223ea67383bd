/*
 * Runs the program's dialogs from a list of parsed actions instead of a screen, and reports each
 * dialog, message and picker to a line sink. The factory parses the whole script before the
 * backend exists, so a malformed line stops the program before a dialog opens. After that, modal
 * loops and prompts draw from one shared cursor, and an action goes to whatever is asking at that
 * moment. Actions reach the dialog through the same handlers that user input would, while the
 * window's model holds focus, texts and enabled states. An action that does not fit the current
 * situation ends the process, but running out of actions cancels whatever is open.
 */
#include "script/script_backend.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/encoding.h"
#include "script/key_codes.h"
#include "script/script_actions.h"
#include "script/script_failure.h"
#include "script/script_window.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace ui::script {
namespace {

// The system command for closing a window, compared only after the low four bits are masked off.
constexpr unsigned kScClose = 0xF060;

class ScriptBackend : public DialogBackend {
public:
    ScriptBackend(std::vector<Action> actions, std::string name, LineSink transcript)
        : actions_(std::move(actions)), name_(std::move(name)), out_(std::move(transcript)) {}

    // Reports actions that no dialog or prompt consumed, which usually means the program took a
    // shorter path than the script expected. A script error ends the process without running
    // destructors, so it never adds this message.
    ~ScriptBackend() override {
        if (next_ < actions_.size()) {
            std::fprintf(stderr, "dialog script: %s: %zu action(s) left over, from line %d\n", name_.c_str(),
                         actions_.size() - next_, actions_[next_].line);
        }
    }

    // Can be entered again from inside Perform when a handler opens another dialog. The inner loop
    // then takes the following actions until its window ends, and the outer loop resumes with
    // whatever is left.
    int RunModal(CDialog& dialog) override {
        const auto& dialogs = ProgramResources().dialogs;
        const auto found = dialogs.find(dialog.TemplateId());
        if (found == dialogs.end()) {
            StopWithScriptError("the program has no dialog template " + std::to_string(dialog.TemplateId()));
        }
        ScriptWindow window(found->second);
        const std::string id = std::to_string(dialog.TemplateId());
        out_("dialog " + id + " open " + Quote(found->second.caption));
        // The window must be attached before OnInitDialog, whose code may already set texts or
        // enable controls through it.
        DialogAccess::AttachWindow(dialog, &window);
        const bool focusFirst = dialog.OnInitDialog();
        // OnInitDialog may have ended the dialog already; then focus setup and painting are
        // skipped and the loop below does not run.
        if (!window.Ended()) {
            window.Model().FinishInit(focusFirst);
            (void)dialog.OnPaint();
        }
        while (!window.Ended()) {
            const Action* action = NextAction();
            if (action == nullptr) {
                // Nothing left to do: the class library's own Cancel, past every hook of the program.
                dialog.CDialog::OnCancel();
                // Leaves the loop whether or not the call ended the window, since there are no
                // more actions to wait for.
                break;
            }
            Perform(*action, dialog, window);
        }
        // The window is a local of this function, so the dialog must let go of its pointer before
        // returning.
        DialogAccess::AttachWindow(dialog, nullptr);
        out_("dialog " + id + " end " + std::to_string(window.Code()));
        return window.Code();
    }

    void ShowMessage(std::string_view utf8Text, MessageIcon icon) override {
        out_(std::string(icon == MessageIcon::Error ? "message error " : "message ") + Quote(utf8Text));
    }

    // The box waits for "answer retry" or "answer cancel"; a script that has ended cancels it.
    bool AskRetryOrCancel(std::string_view utf8Text) override {
        const std::string shown = "message retry-cancel " + Quote(utf8Text);
        out_(shown);
        while (const Action* action = NextAction()) {
            if (action->kind == ActionKind::Dump) {
                out_(shown);
                continue;
            }
            if (action->kind != ActionKind::Answer) {
                Fail(*action, "a retry box is open: answer it with \"answer retry\" or \"answer cancel\"");
            }
            // True means retry: "answer retry" carries cancel == false.
            return !action->cancel;
        }
        return false;
    }

    // `ansiPath` is both input and output: its initial value is shown in the transcript, and it is
    // replaced only when the script supplies a path. On cancel it keeps its old value.
    bool PickFolder(std::string_view utf8Title, std::string& ansiPath) override {
        const std::string shown =
            "folder-picker " + Quote(utf8Title) + " initial " + Quote(platform::AnsiToUtf8(ansiPath));
        out_(shown);
        return Answer(ActionKind::Folder, shown, ansiPath);
    }

    bool PickFileToOpen(std::string& ansiPath) override {
        out_("file-picker");
        return Answer(ActionKind::File, "file-picker", ansiPath);
    }

private:
    // Advances the cursor before the action is carried out, so a dialog opened by that action
    // starts with the next one. The returned pointer stays valid because the vector is not changed
    // after construction.
    const Action* NextAction() { return next_ < actions_.size() ? &actions_[next_++] : nullptr; }

    [[noreturn]] void Fail(const Action& action, const std::string& message) {
        StopWithScriptError(name_ + " line " + std::to_string(action.line) + ": " + message);
    }

    // The picker waits for its answer; `dump` shows it again.
    bool Answer(ActionKind expected, const std::string& shown, std::string& ansiPath) {
        const char* verb = expected == ActionKind::Folder ? "folder" : "file";
        while (const Action* action = NextAction()) {
            if (action->kind == ActionKind::Dump) {
                out_(shown);
                continue;
            }
            if (action->kind != expected) {
                Fail(*action, std::string("the ") + (expected == ActionKind::Folder ? "folder picker" : "file-open dialog") +
                                  " is open: answer it with \"" + verb + " PATH\" or \"" + verb + " cancel\"");
            }
            if (action->cancel) return false;
            ansiPath = platform::Utf8ToAnsi(action->text);
            return true;
        }
        return false;  // the script has ended: the picker is cancelled
    }

    // The index of the control the action names; a script naming none of the dialog's is wrong.
    int Control(const Action& action, ScriptWindow& window) {
        const int index = window.Model().IndexOf(action.controlId);
        // An id of -1 is refused even if the model finds one, because Windows templates commonly
        // share it among static controls and it identifies none of them.
        if (index < 0 || action.controlId == -1) {
            Fail(action, "dialog " + std::to_string(window.Template().id) + " has no control " +
                             std::to_string(action.controlId));
        }
        return index;
    }

    void Perform(const Action& action, CDialog& dialog, ScriptWindow& window) {
        switch (action.kind) {
            case ActionKind::Click: {
                const int index = Control(action, window);
                if (window.Model().Control(index).kind != ControlKind::Button) {
                    Fail(action, "control " + std::to_string(action.controlId) + " is not a button");
                }
                // Clicking a disabled button uses up the action but neither moves the focus nor
                // sends a command.
                if (!window.Model().IsEnabled(index)) return;
                window.Model().SetFocus(index);  // a mouse click focuses the button
                // Sent after the focus change, so a handler that asks for the focused control sees
                // this button.
                DialogAccess::Command(dialog, action.controlId);
                return;
            }
            case ActionKind::Key:
                KeyDown(action, dialog, window);
                return;
            case ActionKind::Focus:
                window.Model().SetFocus(Control(action, window));
                return;
            case ActionKind::Type: {
                const int index = Control(action, window);
                if (window.Model().Control(index).kind != ControlKind::Edit) {
                    Fail(action, "control " + std::to_string(action.controlId) + " is not an edit box");
                }
                // Replaces the whole text and leaves the focus alone, unlike a character key,
                // which adds to the focused box.
                window.Model().SetText(index, action.text);
                return;
            }
            case ActionKind::Folder:
                // Fail does not return, so these cases need no break and cannot fall into the next
                // one.
                Fail(action, "no folder picker is open");
            case ActionKind::File:
                Fail(action, "no file-open dialog is open");
            case ActionKind::Answer:
                Fail(action, "no retry box is open");
            case ActionKind::SysCommand:
                // The close command cancels the dialog only when its own handler declines it. The
                // mask makes 0xF063 count as 0xF060, as Windows reserves the low four bits. This
                // OnCancel is a virtual call, so the program's override runs.
                if (!dialog.OnSysCommand(action.command) && (action.command & 0xFFF0) == kScClose) {
                    dialog.OnCancel();
                }
                return;
            case ActionKind::Dump:
                window.Dump(out_);
                return;
        }
    }

    // A key-down as a Windows dialog handles it, after the application's pre-translation.
    void KeyDown(const Action& action, CDialog& dialog, ScriptWindow& window) {
        const int virtualKey = action.key == KeyName::Enter    ? kKeyReturn
                               : action.key == KeyName::Escape ? kKeyEscape
                               : action.key == KeyName::Tab    ? kKeyTab
                                                               : VirtualKeyOf(action.text);
        // The application sees the key first, and a true result consumes it. Focus is read only
        // afterwards, so a hook that moves it and returns false affects where the key goes.
        if (CWinApp* app = CWinApp::Current(); app != nullptr && app->PreTranslateKeyDown(virtualKey)) return;
        DialogModel& model = window.Model();
        const int focus = model.Focus();
        const bool typesIntoFocus = focus >= 0 && model.Control(focus).kind == ControlKind::Edit &&
                                    !model.Control(focus).readOnly;
        switch (action.key) {
            case KeyName::Enter:
                // When the focused control keeps Enter for itself, no button is pressed, even if
                // the control is read-only and nothing is typed. Otherwise the model picks the
                // button, and 0 means there is none to press.
                if (model.FocusWantsEnter()) {
                    if (typesIntoFocus) window.TypeIntoFocus("\r\n");
                } else if (const int command = model.Press(DialogKey::Enter); command != 0) {
                    DialogAccess::Command(dialog, command);
                }
                return;
            case KeyName::Escape:
                DialogAccess::Command(dialog, model.Press(DialogKey::Escape));
                return;
            case KeyName::Tab:
                model.Press(DialogKey::Tab);
                return;
            case KeyName::Character:
                if (typesIntoFocus) window.TypeIntoFocus(action.text);
                return;
        }
    }

    std::vector<Action> actions_;
    // Index of the next unused action, shared by nested dialogs, message boxes and pickers; it
    // only moves forward.
    std::size_t next_ = 0;
    std::string name_;
    LineSink out_;
};

}  // namespace

std::unique_ptr<DialogBackend> MakeScriptBackend(std::string_view scriptText, std::string name, LineSink transcript) {
    std::vector<Action> actions;
    std::string error;
    // The parser's error already starts with "line N:", so prefixing the name gives the same form
    // as errors raised while running.
    if (!ParseScript(scriptText, actions, error)) StopWithScriptError(name + " " + error);
    return std::make_unique<ScriptBackend>(std::move(actions), std::move(name), std::move(transcript));
}

}  // namespace ui::script

namespace ui {

// The caller owns the returned object and has to delete it; the leftover report depends on that.
DialogBackend* CreateScriptBackend(const std::string& scriptPath) {
    // Binary mode hands the parser the file's bytes unchanged, line endings included.
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) script::StopWithScriptError("cannot read the script " + scriptPath);
    std::ostringstream text;
    text << in.rdbuf();
    return script::MakeScriptBackend(text.str(), scriptPath, script::WriteLineToStdout).release();
}

}  // namespace ui
