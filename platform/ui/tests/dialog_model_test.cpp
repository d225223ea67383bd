// The dialog model that the script and terminal backends share: focus, default button and what
// the dialog keys do, as one table of key sequences over a small template.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/dialog_model.h"
#include "common/window_styles.h"

namespace ui {
namespace {

constexpr unsigned long kVisible = kStyleVisible;

// Only these four fields are filled in. Flags such as isDefault or multiLine are not derived from
// the style, so a template that needs them sets them by hand.
ControlTemplate Control(ControlKind kind, int id, unsigned long style, bool tabStop) {
    ControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.style = style;
    control.tabStop = tabStop;
    return control;
}

// Groups: {1, 2} (the first control starts one), {label, 10, 11, 12, 13}, {14, 15}.
DialogTemplate MainTemplate() {
    DialogTemplate dialog;
    // The style bit 1 marks a default push button, and isDefault repeats it because no resource
    // reader runs here to derive one from the other.
    ControlTemplate ok = Control(ControlKind::Button, 1, kVisible | 1, true);
    ok.isDefault = true;
    ControlTemplate memo = Control(ControlKind::Edit, 14, kVisible | kStyleGroup, true);
    memo.multiLine = memo.wantReturn = true;
    // The order of this list is the tab order and also decides the groups: a control with
    // kStyleGroup opens a group that lasts until the next such control. Moving a line changes the
    // expected ids in the table.
    dialog.controls = {
        ok,
        Control(ControlKind::Button, 2, kVisible, true),
        Control(ControlKind::Static, -1, kVisible | kStyleGroup, false),
        Control(ControlKind::Edit, 10, kVisible, true),
        Control(ControlKind::Button, 11, kVisible, true),
        Control(ControlKind::Button, 12, kVisible, false),  // no tab stop, but in the group
        Control(ControlKind::Button, 13, 0, true),           // hidden
        memo,
        Control(ControlKind::Button, 15, kVisible, true),
    };
    return dialog;
}

// No default push button, and no control 1.
DialogTemplate SmallTemplate() {
    DialogTemplate dialog;
    dialog.controls = {Control(ControlKind::Edit, 5, kVisible, true), Control(ControlKind::Button, 6, kVisible, true)};
    return dialog;
}

// One run of the model: the template, the preparation, the keys, and the state expected after the
// last key. The ids are those of the template, not positions in it.
struct Case {
    const char* what;
    bool small;
    const char* setup;  // "focus ID" / "disable ID" / "enable ID", after the initial focus
    const char* keys;   // Tab BackTab Enter Escape Left Up Right Down
    int focus;          // the focused control's id, 0 for none
    int marked;         // the button Enter would press (drawn as default), 0 for none
    std::vector<int> commands;
};

// Four Tabs go 1, 2, 10, 11, 14: the label and 12 are no tab stops, and 13 is hidden. Down twice
// from 11 gives 12 and then 10, since 13 is hidden and the label cannot take the focus. A focused
// push button is itself the marked one; on an edit box the mark returns to the default button,
// which is why the case that ends on 10 expects 1. A disabled default button keeps its mark, but
// Enter then yields no command.
const Case kCases[] = {
    {"the first tab stop has the focus at the start", false, "", "", 1, 1, {}},
    {"Tab skips statics, non-tab-stops and hidden controls", false, "", "Tab Tab Tab Tab", 14, 1, {}},
    {"Tab wraps round", false, "", "Tab Tab Tab Tab Tab Tab", 1, 1, {}},
    {"Shift+Tab wraps back to the last tab stop", false, "", "BackTab", 15, 15, {}},
    {"Tab skips a disabled control", false, "disable 11", "Tab Tab Tab", 14, 1, {}},
    {"disabling the focused control moves the focus on", false, "focus 10 disable 10", "", 11, 11, {}},
    {"with no tab stop left nothing has the focus", true, "disable 6 disable 5", "", 0, 0, {}},
    {"Tab from no focus takes the first tab stop again", true, "disable 6 disable 5 enable 5", "Tab", 5, 0, {}},
    {"a disabled control cannot take the focus", false, "disable 11 focus 11", "", 1, 1, {}},
    {"arrows walk the group, non-tab-stops too", false, "focus 11", "Down", 12, 12, {}},
    {"arrows pass hidden controls and statics and wrap", false, "focus 11", "Down Down", 10, 1, {}},
    {"Up wraps inside the group", false, "", "Up", 2, 2, {}},
    {"Right and Left stay in the group", false, "focus 15", "Right Left Left", 14, 1, {}},
    {"Enter presses the focused push button", false, "focus 11", "Enter", 11, 11, {11}},
    {"Enter elsewhere presses the default button", false, "focus 10", "Enter", 10, 1, {1}},
    {"Enter does nothing when the default button is disabled", false, "focus 10 disable 1", "Enter", 10, 1, {}},
    {"without a default push button Enter is IDOK", true, "", "Enter", 5, 0, {1}},
    {"Escape is IDCANCEL wherever the focus is", false, "focus 10", "Escape", 10, 1, {2}},
    {"Escape is IDCANCEL without a Cancel button", true, "", "Escape", 5, 0, {2}},
};

// A misspelt key in the table fails the test here, and Tab is returned merely so that the run can
// go on.
DialogKey KeyNamed(const std::string& name) {
    static const std::pair<const char*, DialogKey> kNames[] = {
        {"Tab", DialogKey::Tab},     {"BackTab", DialogKey::BackTab}, {"Enter", DialogKey::Enter},
        {"Escape", DialogKey::Escape}, {"Left", DialogKey::Left},     {"Up", DialogKey::Up},
        {"Right", DialogKey::Right}, {"Down", DialogKey::Down},
    };
    for (const auto& [text, key] : kNames) {
        if (name == text) return key;
    }
    ADD_FAILURE() << "no key " << name;
    return DialogKey::Tab;
}

TEST(DialogModel, KeySequences) {
    const DialogTemplate main = MainTemplate();
    const DialogTemplate small = SmallTemplate();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DialogModel model(c.small ? small : main);
        model.FinishInit(true);
        std::istringstream setup(c.setup);
        std::string verb;
        int id = 0;
        // Reads pairs, so "disable 6 disable 5" makes two steps and an empty setup makes none.
        while (setup >> verb >> id) {
            const int index = model.IndexOf(id);
            // The model is addressed by position, so a mistyped id must not get any further. The
            // assertion ends the whole test, not just this case.
            ASSERT_GE(index, 0) << id;
            if (verb == "focus") {
                // The result is ignored on purpose: one case tries to focus the disabled control
                // 11 and expects the focus to stay on 1.
                model.SetFocus(index);
            } else {
                model.Enable(index, verb == "enable");
            }
        }
        std::istringstream keys(c.keys);
        std::vector<int> commands;
        for (std::string key; keys >> key;) {
            // Zero means the key raised no command. Focus moves therefore leave the list empty,
            // while Enter and Escape can add to it.
            if (const int command = model.Press(KeyNamed(key)); command != 0) commands.push_back(command);
        }
        EXPECT_EQ(model.FocusedId(), c.focus);
        EXPECT_EQ(model.MarkedButtonId(), c.marked);
        EXPECT_EQ(commands, c.commands);
    }
}

TEST(DialogModel, EnterGoesToAMultiLineEditBoxWithWantReturnOnly) {
    const DialogTemplate dialog = MainTemplate();
    DialogModel model(dialog);
    ASSERT_TRUE(model.SetFocus(model.IndexOf(14)));
    EXPECT_TRUE(model.FocusWantsEnter());
    // Control 10 is a plain edit box, so Enter there is left to the default button.
    ASSERT_TRUE(model.SetFocus(model.IndexOf(10)));
    EXPECT_FALSE(model.FocusWantsEnter());
}

TEST(DialogModel, UpperCaseEditBoxesTurnOnlyAToZ) {
    DialogTemplate dialog;
    ControlTemplate upper = Control(ControlKind::Edit, 1, kVisible, true);
    upper.upperCase = true;
    upper.text = "initial";
    ControlTemplate label = Control(ControlKind::Static, 2, kVisible, false);
    label.upperCase = true;  // the bit means something else on a static
    // The model's calls below take positions: 0 is the edit box with id 1, and 1 is the label with
    // id 2.
    dialog.controls = {upper, label};
    DialogModel model(dialog);
    EXPECT_EQ(model.Text(0), "INITIAL");
    // The bytes C3 A4 are one UTF-8 letter, a with two dots. They must come back untouched, as
    // must the percent sign and the line break; just a, b and z change.
    model.SetText(0, "ab\xC3\xA4z%\r\n");
    EXPECT_EQ(model.Text(0), "AB\xC3\xA4Z%\r\n");
    model.SetText(1, "abc");
    EXPECT_EQ(model.Text(1), "abc");
}

}  // namespace
}  // namespace ui
