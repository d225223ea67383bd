// The class library's semantics as the script backend runs them: codes, data exchange, keys,
// messages and pickers, nested dialogs, the end of the script and bad scripts.
#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "script_test_support.h"
#include "ui/common_dialogs.h"

namespace {

using Lines = std::vector<std::string>;

// The sorted list is given b, A, c, a out of order and must show A, a, b, c, so letter case does
// not split equal letters. The plain list is given z before y and must keep that order.
void FillLists(CTestDlg& d) {
    for (const char* item : {"b", "A", "c", "a"}) d.AddListString(IDC_SORTED, item);
    d.AddListString(IDC_PLAIN_LIST, "z");
    d.AddListString(IDC_PLAIN_LIST, "y");
}

TEST_F(ScriptTest, OkTakesTheControlsIntoTheMembersAndEndsWithOne) {
    CTestDlg dialog;
    // The members hold text in the active code page while scripts and the transcript are UTF-8, so
    // non-ASCII member values are converted here and in the checks.
    dialog.name = platform::Utf8ToAnsi("初期");
    dialog.notes = "abc";
    dialog.onInit = FillLists;
    // The dump comes before the typing, so the transcript shows the values the members put into
    // the controls. The doubled backslashes reach the script as \t, \r and \n escapes, which the
    // type action turns into real characters.
    const int code = Run(dialog, "dump\n"
                                 "type 1000 新しい\\t名前\n"
                                 "type 1001 line1\\r\\nline2\n"
                                 "click 1\n");
    EXPECT_EQ(code, ui::IDOK);
    EXPECT_EQ(dialog.name, platform::Utf8ToAnsi("新しい\t名前"));
    EXPECT_EQ(dialog.notes, "LINE1\r\nLINE2");  // the edit box is upper-case
    // The OK button goes to OnOK alone: there is no "clicked 1" entry.
    EXPECT_EQ(dialog.calls, (Lines{"init", "ok"}));
    // The dump names the controls in template order, and several share the id -1. Control 1001
    // reads "ABC" although the member was "abc", because the upper-case style also applies to text
    // set from the member.
    EXPECT_EQ(transcript, (Lines{
                              R"(dialog 200 open "テスト \"引用\"")",
                              R"(control 1 button enabled "OK")",
                              R"(control 2 button enabled "キャンセル")",
                              R"(control -1 static enabled "名前")",
                              R"(control 1000 edit enabled "初期")",
                              R"(control 1001 edit enabled "ABC")",
                              R"(control 1002 edit enabled "")",
                              R"(control 1003 button enabled "実行")",
                              R"(control 1004 button disabled "無効")",
                              R"(control 1005 list enabled "")",
                              R"(item "A")",
                              R"(item "a")",
                              R"(item "b")",
                              R"(item "c")",
                              R"(control 1006 static enabled "ラベル")",
                              R"(control -1 group enabled "")",
                              R"(control -1 icon enabled "128")",
                              R"(control 1007 list enabled "")",
                              R"(item "z")",
                              R"(item "y")",
                              R"(control 1008 edit enabled "")",
                              R"(dialog 200 end 1)",
                          }));
}

TEST_F(ScriptTest, CancelEndsWithTwoAndLeavesTheMembers) {
    // 61536 is 0xF060, the system menu's Close. CTestDlg::OnSysCommand returns true for command 16
    // but false for this one, so the library goes on to cancel.
    for (const char* way : {"click 2", "key ESCAPE", "syscommand 61536"}) {
        SCOPED_TRACE(way);
        CTestDlg dialog;
        dialog.name = "before";
        // The edit box already holds "after" when the cancel comes, so a data exchange on this
        // path would show up as a changed name.
        const int code = Run(dialog, std::string("type 1000 after\n") + way + "\n");
        EXPECT_EQ(code, ui::IDCANCEL);
        EXPECT_EQ(dialog.name, "before");
        // Just the last call is compared, because the system command way records "syscommand
        // 61536" before "cancel".
        EXPECT_EQ(dialog.calls.back(), "cancel");
        EXPECT_EQ(transcript.back(), "dialog 200 end 2");
    }
}

TEST_F(ScriptTest, TheKeyDownHookSeesEveryKeyFirstAndMaySwallowIt) {
    // The hook gets virtual key codes, so the script's "a" arrives as 'A', while the character
    // typed into the edit box stays lower-case. CTestApp records a key before asking this filter,
    // so swallowed keys are listed too.
    app.filter = [](int key) { return key == 'X' || key == ui::kKeyEscape; };
    CTestDlg dialog;
    const int code = Run(dialog, "focus 1000\nkey a\nkey X\nkey b\nkey ESCAPE\nkey 1\nkey TAB\nclick 1\n");
    EXPECT_EQ(code, ui::IDOK);
    // Of a, X, b, Escape and 1, the filter drops X and Escape, which leaves "ab1". Here "key 1"
    // types a digit and has nothing to do with button 1.
    EXPECT_EQ(dialog.name, "ab1");
    EXPECT_EQ(app.keys, (std::vector<int>{'A', 'X', 'B', ui::kKeyEscape, '1', ui::kKeyTab}));
    EXPECT_EQ(dialog.calls, (Lines{"init", "ok"}));  // the swallowed Escape never cancelled
}

TEST_F(ScriptTest, EnterPressesTheFocusedPushButtonElseTheDefaultButton) {
    // Where Enter is not expected to end the dialog, the script goes on with a click that does.
    // The expected calls then show whether Enter pressed nothing, as with the disabled default, or
    // a button with a hook of its own, such as 1003 or 1010.
    const struct {
        int templateId;
        const char* script;
        bool disableOk;
        int code;
        Lines calls;
    } cases[] = {
        {IDD_TEST, "focus 1000\nkey ENTER", false, 1, {"init", "ok"}},
        {IDD_TEST, "focus 2\nkey ENTER", false, 2, {"init", "cancel"}},
        {IDD_TEST, "focus 1003\nkey ENTER\nclick 1", false, 1, {"init", "clicked 1003", "ok"}},
        {IDD_TEST, "focus 1006\nkey ENTER", false, 1, {"init", "ok"}},
        {IDD_TEST, "focus 1008\nkey ENTER", false, 1, {"init", "ok"}},  // multi-line without ES_WANTRETURN
        {IDD_TEST, "focus 1000\nkey ENTER\nclick 2", true, 2, {"init", "cancel"}},  // default disabled
        {IDD_TEST_OTHER_DEFAULT, "focus 1000\nkey ENTER\nclick 1", false, 1, {"init", "clicked 1010", "ok"}},
        {IDD_TEST_OTHER_DEFAULT, "focus 1\nkey ENTER", false, 1, {"init", "ok"}},
        {IDD_TEST_NO_DEFAULT, "key ENTER", false, 1, {"init", "ok"}},  // no default button: IDOK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CTestDlg dialog(c.templateId);
        // CTestDlg calls onInit after the base class's initialisation, so OK is disabled before
        // the first script action.
        if (c.disableOk) dialog.onInit = [](CTestDlg& d) { d.EnableControl(ui::IDOK, false); };
        // These scripts have no line break at the end; their last line must still be carried out.
        EXPECT_EQ(Run(dialog, c.script), c.code);
        EXPECT_EQ(dialog.calls, c.calls);
    }
}

TEST_F(ScriptTest, TypedCharactersGoToTheFocusedEditBoxOnly) {
    CTestDlg dialog;
    // The text is set in the control and not in the member. OnOK's exchange must bring "fixed"
    // back into `shown`, which proves both that the read-only box was read and that the typed "c"
    // did not get in.
    dialog.onInit = [](CTestDlg& d) { d.SetControlText(IDC_SHOWN, "fixed"); };
    const int code = Run(dialog,
                         "focus 1001\nkey a\nkey ENTER\nkey b\nkey 漢\n"  // ES_WANTRETURN: Enter is a line break
                         "focus 1002\nkey c\n"                            // read-only
                         "focus 1003\nkey d\n"                            // a button ignores characters
                         "focus 1004\nkey e\n"                            // disabled: the focus stays on 1003
                         "click 1\n");
    EXPECT_EQ(code, ui::IDOK);
    // Enter adds the pair \r\n, and the upper-case style turns a and b into A and B. The kanji is
    // one key in the script, whatever its length in the code page.
    EXPECT_EQ(dialog.notes, platform::Utf8ToAnsi("A\r\nB漢"));
    EXPECT_EQ(dialog.shown, "fixed");
    // The single "ok" comes from the click: Enter inside 1001 did not press the default button,
    // and the letters sent to button 1003 did not click it.
    EXPECT_EQ(dialog.calls, (Lines{"init", "ok"}));
}

TEST_F(ScriptTest, TabMovesThroughEnabledTabStopsInTemplateOrderAndWraps) {
    CTestDlg dialog;
    std::string script;
    // There are eight tab stops, so the eighth Tab wraps round to the first and the ninth moves on
    // to the second.
    for (int i = 0; i < 9; ++i) script += "key TAB\n";
    // The hook notes the focus before a key takes effect. This extra key is needed to record where
    // the ninth Tab went; without it the list would end at the wrapped 1.
    script += "key .\n";
    Run(dialog, script);
    // The first tab stop has the focus at the start; statics, the group box, the icon, the disabled
    // button and the list box without WS_TABSTOP are passed over.
    EXPECT_EQ(app.focusAtKey, (std::vector<int>{1, 2, 1000, 1001, 1002, 1003, 1005, 1008, 1, 2}));
}

// A control disabled while it has the focus hands it to the next tab stop (1004 is disabled, so
// the sorted list), and Enter then presses the default button instead of nothing.
TEST_F(ScriptTest, DisablingTheFocusedControlMovesTheFocusOn) {
    CTestDlg dialog;
    // The click gives button 1003 the focus, and its own handler then disables it, so the focus
    // has to move while the click is still being handled.
    dialog.onClicked = [](CTestDlg& d, int id) {
        if (id == IDC_ACTION) d.EnableControl(IDC_ACTION, false);
    };
    EXPECT_EQ(Run(dialog, "click 1003\nkey .\nkey ENTER\n"), ui::IDOK);
    // One entry is for the "." and one for Enter. The sorted list has the focus both times, and as
    // it is no push button, Enter falls through to OK.
    EXPECT_EQ(app.focusAtKey, (std::vector<int>{IDC_SORTED, IDC_SORTED}));
    EXPECT_EQ(dialog.calls, (Lines{"init", "clicked 1003", "ok"}));
}

TEST_F(ScriptTest, AClickOnADisabledButtonDoesNothing) {
    CTestDlg dialog;
    dialog.onClicked = [](CTestDlg& d, int id) {
        if (id == IDC_ACTION) d.EnableControl(IDC_DISABLED, true);
    };
    // The first click on 1004 leaves no call but does not stop the script either, unlike a click
    // on an unknown control. After 1003 has enabled the button, the same action is recorded.
    EXPECT_EQ(Run(dialog, "click 1004\nclick 1003\nclick 1004\nclick 1\n"), ui::IDOK);
    EXPECT_EQ(dialog.calls, (Lines{"init", "clicked 1003", "clicked 1004", "ok"}));
}

TEST_F(ScriptTest, MessagesAndPickersAppearInTheTranscript) {
    CTestDlg dialog;
    std::string folder = platform::Utf8ToAnsi("C:\\初期");
    std::string secondFolder, file, secondFile;
    bool results[4] = {};
    // All six calls run inside the one click on 1003. The messages need no answer from the script,
    // while each picker waits for the next folder or file line, so the order of the script lines
    // must match the order of the calls.
    dialog.onClicked = [&](CTestDlg&, int) {
        ui::ShowMessage("一行目\n\"引用\" C:\\path\ttab\r");
        ui::ShowMessage("エラー： だめ", ui::MessageIcon::Error);
        // `folder` goes in as the initial path shown in the transcript and comes back as the
        // chosen one.
        results[0] = ui::PickFolder("フォルダを選択", folder);
        results[1] = ui::PickFolder("もう一度", secondFolder);
        results[2] = ui::PickFileToOpen(file);
        results[3] = ui::PickFileToOpen(secondFile);
    };
    // Paths run to the end of the line, so blanks in them need no quotes. The script ends with the
    // main dialog still open, hence IDCANCEL.
    EXPECT_EQ(Run(dialog, "click 1003\nfolder D:\\作業 フォルダ\nfolder cancel\ndump\nfile /tmp/a b.nc\nfile cancel\n"),
              ui::IDCANCEL);
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(folder, platform::Utf8ToAnsi("D:\\作業 フォルダ"));
    EXPECT_FALSE(results[1]);
    EXPECT_EQ(secondFolder, "");
    EXPECT_TRUE(results[2]);
    EXPECT_EQ(file, "/tmp/a b.nc");
    EXPECT_FALSE(results[3]);
    // A message without an icon has no extra word, while an error has "error" before its text.
    // Quotes, backslashes and control characters are escaped, so one message stays on one line.
    EXPECT_EQ(transcript, (Lines{
                              R"(dialog 200 open "テスト \"引用\"")",
                              R"(message "一行目\n\"引用\" C:\\path\ttab\r")",
                              R"(message error "エラー： だめ")",
                              R"(folder-picker "フォルダを選択" initial "C:\\初期")",
                              R"(folder-picker "もう一度" initial "")",
                              "file-picker",
                              "file-picker",  // dump shows the picker on top
                              "file-picker",
                              "dialog 200 end 2",
                          }));
}

// The retry box takes "answer retry" or "answer cancel"; at the end of the script it cancels.
TEST_F(ScriptTest, TheRetryBoxIsAnsweredByTheScript) {
    CTestDlg dialog;
    std::vector<bool> answers;
    dialog.onClicked = [&](CTestDlg&, int) {
        // Three boxes meet two answers: the first is retried, the second cancelled, and the third
        // finds the script at its end and counts as cancelled.
        for (int i = 0; i < 3; ++i) answers.push_back(ui::AskRetryOrCancel("使用中\nA.DLL"));
    };
    EXPECT_EQ(Run(dialog, "click 1003\nanswer retry\ndump\nanswer cancel\n"), ui::IDCANCEL);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(transcript, (Lines{
                              R"(dialog 200 open "テスト \"引用\"")",
                              R"(message retry-cancel "使用中\nA.DLL")",
                              R"(message retry-cancel "使用中\nA.DLL")",
                              R"(message retry-cancel "使用中\nA.DLL")",  // dump shows the box again
                              R"(message retry-cancel "使用中\nA.DLL")",
                              "dialog 200 end 2",
                          }));
}

TEST_F(ScriptTest, ANestedDialogIsOnTopAndTakesTheNextActions) {
    CTestDlg dialog;
    int childCode = 0;
    // The child's modal loop runs inside the parent's click handler, so the parent cannot receive
    // an action until the child has ended.
    dialog.onClicked = [&](CTestDlg&, int) {
        CTestDlg child(IDD_TEST_CHILD);
        childCode = child.DoModal();
    };
    // The two "click 1" lines are the same action on different dialogs: the first ends the child,
    // the second the parent.
    EXPECT_EQ(Run(dialog, "click 1003\ndump\nclick 1\nclick 1\n"), ui::IDOK);
    EXPECT_EQ(childCode, ui::IDOK);
    // The child records its hooks in its own `calls`, so the parent's list holds one "ok".
    EXPECT_EQ(dialog.calls, (Lines{"init", "clicked 1003", "ok"}));
    EXPECT_EQ(transcript, (Lines{
                              R"(dialog 200 open "テスト \"引用\"")",
                              R"(dialog 202 open "Child")",
                              R"(control 1 button enabled "OK")",
                              R"(control 2 button enabled "Cancel")",
                              "dialog 202 end 1",
                              "dialog 200 end 1",
                          }));
}

TEST_F(ScriptTest, AtTheEndOfTheScriptPickersCancelAndDialogsEndWithTheLibrarysCancel) {
    CTestDlg dialog;
    dialog.refuseCancel = true;  // the program's own Cancel would keep it open
    // Starts as true so that the false checked below must come from the picker.
    bool picked = true;
    int childCode = 0;
    dialog.onClicked = [&](CTestDlg&, int) {
        std::string folder;
        picked = ui::PickFolder("title", folder);
        CTestDlg child(IDD_TEST_CHILD);
        // Both dialogs refuse to close through OnCancel. With no actions left, an ending that went
        // through that hook would never finish.
        child.refuseCancel = true;
        childCode = child.DoModal();
    };
    EXPECT_EQ(Run(dialog, "click 1003\n"), ui::IDCANCEL);
    EXPECT_FALSE(picked);
    EXPECT_EQ(childCode, ui::IDCANCEL);
    EXPECT_EQ(dialog.calls, (Lines{"init", "clicked 1003"}));  // no hook ran for the ending
    EXPECT_TRUE(app.keys.empty());                             // nor the key-down hook
    // The picker and the child open after the last action and still get their opening lines; the
    // endings run from the innermost dialog outwards.
    EXPECT_EQ(transcript, (Lines{
                              R"(dialog 200 open "テスト \"引用\"")",
                              R"(folder-picker "title" initial "")",
                              R"(dialog 202 open "Child")",
                              "dialog 202 end 2",
                              "dialog 200 end 2",
                          }));
}

TEST_F(ScriptTest, SystemCommandsGoToTheDialogAndCloseCancels) {
    CTestDlg dialog;
    // The number may be decimal or hexadecimal. The dialog handles 16 itself, so nothing follows
    // it; 0xF060 is recorded as 61536, is declined, and leads to "cancel".
    EXPECT_EQ(Run(dialog, "syscommand 16\nsyscommand 0xF060\n"), ui::IDCANCEL);
    EXPECT_EQ(dialog.calls, (Lines{"init", "syscommand 16", "syscommand 61536", "cancel"}));
}

TEST_F(ScriptTest, AnEndDuringInitialisationRunsNoAction) {
    CTestDlg dialog;
    dialog.onInit = [](CTestDlg& d) {
        ui::ShowMessage("no command file");
        // EndDialog sets the code without passing through OnOK. Had "click 2" still run, the code
        // would be 2 instead of 1.
        d.EndDialog(ui::IDOK);
    };
    EXPECT_EQ(Run(dialog, "click 2\n"), ui::IDOK);
    // The opening line is written before OnInitDialog runs, so it precedes a message shown from
    // there.
    EXPECT_EQ(transcript, (Lines{R"(dialog 200 open "テスト \"引用\"")", R"(message "no command file")",
                                 "dialog 200 end 1"}));
}

// A script that cannot be carried out stops the program with status 2 and says why.
void RunScriptOnTestDialog(const char* script, bool pickerOnClick) {
    // The transcript goes nowhere: the death test looks at the exit status and the error output.
    ui::SetActiveBackend(ui::script::MakeScriptBackend(script, "test.script", [](const std::string&) {}));
    CTestDlg dialog;
    if (pickerOnClick) {
        dialog.onClicked = [](CTestDlg&, int) {
            std::string folder;
            ui::PickFolder("title", folder);
        };
    }
    dialog.DoModal();
    // A script that runs through by mistake ends with status 0, which fails the check for status 2
    // instead of returning into the test.
    std::exit(0);
}

TEST(ScriptErrorsDeathTest, StopTheProgramWithStatusTwo) {
    // In this style the child process starts the test program afresh and runs just this test up to
    // the statement, instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message is a pattern searched for within the error output, so some rows leave out the
    // script name. Control -1 is reported as absent although the template has controls with that
    // id: it cannot name one of them.
    const struct {
        const char* script;
        bool pickerOnClick;
        const char* message;
    } cases[] = {
        {"click 1003\nklick 1\n", false, "test.script line 2: unknown action \"klick 1\""},  // before any action
        {"click 9999\n", false, "test.script line 1: dialog 200 has no control 9999"},
        {"click -1\n", false, "test.script line 1: dialog 200 has no control -1"},
        {"click 1000\n", false, "line 1: control 1000 is not a button"},
        {"type 1003 x\n", false, "line 1: control 1003 is not an edit box"},
        {"folder C:\\x\n", false, "line 1: no folder picker is open"},
        {"answer retry\n", false, "line 1: no retry box is open"},
        {"click 1003\nclick 1\n", true, "line 2: the folder picker is open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EXIT(RunScriptOnTestDialog(c.script, c.pickerOnClick), ::testing::ExitedWithCode(2), c.message);
    }
}

}  // namespace
