// The resource-script reader: what the resource compiler would make of each statement we use.
#include <gtest/gtest.h>

#include "ui/dialog_template.h"

namespace {

// WS_CHILD (0x40000000) and WS_VISIBLE (0x10000000) together, which every control gets unless a
// NOT removes one of them.
constexpr unsigned long kChildVisible = 0x50000000;
// Written as numbers so that the expectations do not depend on the constants of the reader under
// test.
constexpr unsigned long kTabStop = 0x10000, kGroup = 0x20000, kBorder = 0x800000, kDisabled = 0x08000000;

// Parses a script that is expected to be valid. A failure is recorded with the reader's message,
// but the result is still returned, so callers look up their dialog or check the counts before
// they use it.
ui::ResourceScript Parse(std::string_view script, std::string_view ids = "") {
    ui::ResourceScript out;
    std::string error;
    EXPECT_TRUE(ui::ParseResourceScript(ids, script, out, error)) << error;
    return out;
}

// One control in a dialog of its own.
ui::ControlTemplate OneControl(const std::string& statement) {
    const auto script = Parse("1 DIALOGEX 0, 0, 100, 100\nBEGIN\n" + statement + "\nEND\n");
    const auto found = script.dialogs.find(1);
    // Checked before indexing: a statement that was dropped, or read as more than one control,
    // fails here with its text, and the caller compares against an empty control.
    if (found == script.dialogs.end() || found->second.controls.size() != 1) {
        ADD_FAILURE() << statement;
        return {};
    }
    return found->second.controls[0];
}

// Each row is one statement and what the reader must make of it. The low style bits depend on the
// control class: 0x1 is a default push button on a button, centred text on a static and LBS_NOTIFY
// on a list box.
TEST(ResourceScriptReader, ControlsGetTheResourceCompilersDefaultStyles) {
    struct Case {
        const char* statement;
        ui::ControlKind kind;
        unsigned long style;
        bool tabStop;
        bool isDefault;
    };
    // An edit box starts as 0x50810000: child, visible, tab stop and border. ES_AUTOHSCROLL adds
    // 0x80 and NOT WS_TABSTOP removes 0x10000, which leaves 0x50800080 and a false tabStop. The
    // class name in CONTROL is accepted in any of the spellings used here, quoted or bare, and
    // BS_GROUPBOX or SS_ICON turns a Button or Static into the group or icon kind.
    const Case cases[] = {
        {R"(DEFPUSHBUTTON "OK", 1, 1, 2, 3, 4)", ui::ControlKind::Button, kChildVisible | kTabStop | 0x1, true, true},
        {R"(PUSHBUTTON "Go", 1003, 1, 2, 3, 4)", ui::ControlKind::Button, kChildVisible | kTabStop, true, false},
        {R"(EDITTEXT 1000, 1, 2, 3, 4)", ui::ControlKind::Edit, kChildVisible | kTabStop | kBorder, true, false},
        {R"(LTEXT "a", -1, 1, 2, 3, 4)", ui::ControlKind::Static, kChildVisible | kGroup, false, false},
        {R"(RTEXT "a", -1, 1, 2, 3, 4)", ui::ControlKind::Static, kChildVisible | kGroup | 0x2, false, false},
        {R"(CTEXT "a", -1, 1, 2, 3, 4)", ui::ControlKind::Static, kChildVisible | kGroup | 0x1, false, false},
        {R"(GROUPBOX "g", -1, 1, 2, 3, 4)", ui::ControlKind::Group, kChildVisible | 0x7, false, false},
        {R"(LISTBOX 1004, 1, 2, 3, 4)", ui::ControlKind::List, kChildVisible | kBorder | 0x1, false, false},
        {R"(ICON 128, -1, 1, 2)", ui::ControlKind::Icon, kChildVisible | 0x3, false, false},
        // explicit styles add to the defaults; NOT takes a default away
        {R"(EDITTEXT 1000, 1, 2, 3, 4, ES_AUTOHSCROLL | NOT WS_TABSTOP)", ui::ControlKind::Edit,
         kChildVisible | kBorder | 0x80, false, false},
        {R"(LTEXT "a", -1, 1, 2, 3, 4, NOT WS_GROUP | WS_TABSTOP)", ui::ControlKind::Static,
         kChildVisible | kTabStop, true, false},
        {R"(PUSHBUTTON "x", 5, 1, 2, 3, 4, BS_DEFPUSHBUTTON | WS_DISABLED)", ui::ControlKind::Button,
         kChildVisible | kTabStop | kDisabled | 0x1, true, true},
        // the generic form gets nothing but WS_CHILD | WS_VISIBLE
        {R"(CONTROL "b", 7, "Button", BS_PUSHBUTTON, 1, 2, 3, 4)", ui::ControlKind::Button, kChildVisible, false, false},
        {R"(CONTROL "b", 7, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 1, 2, 3, 4)", ui::ControlKind::Button,
         kChildVisible | kTabStop | 0x1, true, true},
        {R"(CONTROL "", -1, "Button", BS_GROUPBOX, 1, 2, 3, 4)", ui::ControlKind::Group, kChildVisible | 0x7, false, false},
        {R"(CONTROL "", 9, "Edit", ES_MULTILINE | WS_TABSTOP, 1, 2, 3, 4, WS_EX_CLIENTEDGE)", ui::ControlKind::Edit,
         kChildVisible | kTabStop | 0x4, true, false},
        {R"(CONTROL 128, -1, "Static", SS_ICON, 1, 2, 3, 4)", ui::ControlKind::Icon, kChildVisible | 0x3, false, false},
        {R"(CONTROL "t", -1, Static, SS_LEFT | NOT WS_VISIBLE, 1, 2, 3, 4)", ui::ControlKind::Static, 0x40000000, false, false},
        {R"(CONTROL "", 8, "ListBox", LBS_SORT, 1, 2, 3, 4)", ui::ControlKind::List, kChildVisible | 0x2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const ui::ControlTemplate control = OneControl(c.statement);
        EXPECT_EQ(control.kind, c.kind);
        EXPECT_EQ(control.style, c.style);
        EXPECT_EQ(control.tabStop, c.tabStop);
        EXPECT_EQ(control.isDefault, c.isDefault);
        // The disabled flag has no column of its own, as it must follow the WS_DISABLED bit of the
        // expected style.
        EXPECT_EQ(control.disabled, (c.style & kDisabled) != 0);
    }
}

// The style words of edit and list boxes must also arrive as separate flags. The four coordinates
// all differ, so a reader that swapped two of them would be caught.
TEST(ResourceScriptReader, EditAndListStylesBecomeFlags) {
    const auto edit = OneControl("EDITTEXT 1000, 6, 65, 149, 35, ES_MULTILINE | ES_UPPERCASE | ES_WANTRETURN | ES_READONLY");
    EXPECT_TRUE(edit.multiLine);
    EXPECT_TRUE(edit.upperCase);
    EXPECT_TRUE(edit.wantReturn);
    EXPECT_TRUE(edit.readOnly);
    EXPECT_EQ(edit.id, 1000);
    EXPECT_EQ(edit.x, 6);
    EXPECT_EQ(edit.y, 65);
    EXPECT_EQ(edit.width, 149);
    EXPECT_EQ(edit.height, 35);
    const auto single = OneControl("EDITTEXT 1001, 1, 2, 3, 4, ES_WANTRETURN");  // Enter only matters when multi-line
    EXPECT_FALSE(single.multiLine);
    EXPECT_FALSE(single.wantReturn);
    // LBS_SORT alone decides the sorted flag; the scroll bar style next to it must not disturb
    // that, and LBS_NOTIFY below must not be taken for it.
    EXPECT_TRUE(OneControl("LISTBOX 1004, 1, 2, 3, 4, LBS_SORT | WS_VSCROLL").sorted);
    EXPECT_FALSE(OneControl("LISTBOX 1004, 1, 2, 3, 4, LBS_NOTIFY").sorted);
}

TEST(ResourceScriptReader, DialogHeaderAndOptionalStatements) {
    // Two dialogs in the two spellings a script may use: DIALOGEX with BEGIN and END, where FONT
    // carries extra values, and the older DIALOG with a memory option, braces and a short FONT.
    // Both have empty bodies, so the header alone is under test.
    const auto script = Parse(R"(
102 DIALOGEX 0, 0, 320, 114
STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION
EXSTYLE WS_EX_APPWINDOW
CAPTION "Moravel"
FONT 9, "MS UI Gothic", 400, 0, 0x80
BEGIN
END
100 DIALOG DISCARDABLE 10, 20, 170, 62
CAPTION "バージョン情報 ""Tesslin"""
FONT 9, "MS UI Gothic"
{
}
)");
    // Must hold before the at() calls below, which throw when a dialog is missing.
    ASSERT_EQ(script.dialogs.size(), 2u);
    const ui::DialogTemplate& main = script.dialogs.at(102);
    EXPECT_EQ(main.caption, "Moravel");
    EXPECT_EQ(main.width, 320);
    EXPECT_EQ(main.height, 114);
    EXPECT_EQ(main.fontName, "MS UI Gothic");
    EXPECT_EQ(main.fontSize, 9);
    // In this order: WS_POPUP, WS_VISIBLE, WS_CAPTION, DS_MODALFRAME and DS_SETFONT. The last is
    // not in the STYLE line; the FONT statement brings it in.
    EXPECT_EQ(main.style, 0x80000000UL | 0x10000000UL | 0x00C00000UL | 0x80UL | 0x40UL);  // + DS_SETFONT
    EXPECT_EQ(main.exStyle, 0x40000UL);
    // An explicit STYLE replaces the default style, so the system menu is gone unless WS_SYSMENU
    // is named.
    EXPECT_FALSE(main.hasSystemMenu);
    // Without STYLE the compiler's default (pop-up, border, system menu), plus the caption.
    const ui::DialogTemplate& about = script.dialogs.at(100);
    // A doubled quote inside a string stands for one quote character.
    EXPECT_EQ(about.caption, "バージョン情報 \"Tesslin\"");
    EXPECT_EQ(about.x, 10);
    EXPECT_EQ(about.y, 20);
    EXPECT_TRUE(about.hasSystemMenu);
    // WS_CAPTION consists of two bits, one of which is WS_BORDER. Comparing with the full mask is
    // needed, since a border alone would already make the result non-zero.
    EXPECT_EQ(about.style & 0x00C00000UL, 0x00C00000UL);
}

TEST(ResourceScriptReader, SymbolsFromTheIdsHeaderAndTheScript) {
    // Ids as a resource editor writes them. IDC_HEX is 0x3E8, which is 1000, and IDC_NEXT is
    // computed from it as 1001. APSTUDIO_INVOKED is not defined, so the #else branch counts:
    // IDC_OTHER becomes 7 and IDC_HEX is not changed to 5. The macro with a parameter must do no
    // harm, although no statement uses it.
    const char* ids = R"(// ids
#ifndef RESOURCE_H
#define RESOURCE_H
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDD_MAIN    102
#define IDC_HEX     0x3E8   /* 1000 */
#define IDC_NEXT    (IDC_HEX + 1)
#define IDS_ABOUT   101
#ifdef APSTUDIO_INVOKED
#define IDC_HEX     5
#else
#define IDC_OTHER   7
#endif
#define WRAPPED(x)  x
#endif
)";
    const auto script = Parse(R"(#include "resource.h"
#include <windows.h>
#pragma code_page(65001)
#define IDC_LOCAL 1234
IDD_MAIN DIALOGEX 0, 0, 10, 10
BEGIN
    EDITTEXT IDC_HEX, 1, 2, 3, 4
    EDITTEXT IDC_NEXT, 1, 2, 3, 4
    LTEXT "x", IDC_STATIC, 1, 2, 3, 4
    PUSHBUTTON "y", IDC_OTHER, 1, 2, 3, 4
    PUSHBUTTON "z", IDC_LOCAL, 1, 2, 3, 4
    PUSHBUTTON "w", IDCANCEL, 1, 2, 3, 4
END
STRINGTABLE
BEGIN
    IDS_ABOUT, "about"
END
)", ids);
    ASSERT_EQ(script.dialogs.count(102), 1u);
    const auto& controls = script.dialogs.at(102).controls;
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_EQ(controls[0].id, 1000);
    EXPECT_EQ(controls[1].id, 1001);
    // The parentheses around -1 in the definition must be evaluated, not taken as part of the
    // value.
    EXPECT_EQ(controls[2].id, -1);
    EXPECT_EQ(controls[3].id, 7);
    EXPECT_EQ(controls[4].id, 1234);
    // IDCANCEL is defined in neither text; the reader knows its standard value.
    EXPECT_EQ(controls[5].id, 2);
    EXPECT_EQ(script.strings.at(101), "about");
}

TEST(ResourceScriptReader, CommentsStringsAndStringTables) {
    // The script opens with a UTF-8 byte order mark, and the block comment holds quotes and a
    // BEGIN that must not count. Entries come with and without a comma after the id, with an L
    // prefix, and with a hexadecimal id.
    const auto script = Parse("\xEF\xBB\xBF// leading comment\n"
                              "/* a comment\n   over lines with \"quotes\" and BEGIN */\n"
                              "STRINGTABLE DISCARDABLE\n"
                              "BEGIN\n"
                              "    101 \"バージョン情報 Tesslin(&A)...\"   // trailing\n"
                              "    102, \"a \"\"quoted\"\" // not a comment\"\n"
                              "    103 L\"tab\\there\\\\ and \\\\server\\\\share\"\n"
                              "    0x68 \"\"\n"
                              "END\n"
                              "STRINGTABLE { 105 \"more\" }\n");
    EXPECT_EQ(script.strings.at(101), "バージョン情報 Tesslin(&A)...");
    // Two slashes inside a string are text, so comments cannot be removed before strings are
    // recognised.
    EXPECT_EQ(script.strings.at(102), "a \"quoted\" // not a comment");
    // Two layers of escapes are at work. The C++ literal above leaves a backslash and t in the
    // script, which the reader turns into a tab, and each remaining pair of backslashes, which it
    // turns into one.
    EXPECT_EQ(script.strings.at(103), "tab\there\\ and \\server\\share");
    // 0x68 is 104. The empty string must still be stored as an entry, because at() throws for an
    // id that is absent.
    EXPECT_EQ(script.strings.at(104), "");
    // A second table adds to the first instead of replacing it.
    EXPECT_EQ(script.strings.at(105), "more");
}

TEST(ResourceScriptReader, SkipsWhatOnlyTheWindowsBuildCompiles) {
    // The version block nests BEGIN and END three deep. Skipping has to match the pairs: stopping
    // at the first END would leave the second BLOCK to be read as a resource statement. The icon
    // and manifest lines show the forms that stand on one line, and the LANGUAGE line appears both
    // at the top level and within a dialog header.
    const auto script = Parse(R"(
LANGUAGE LANG_JAPANESE, SUBLANG_DEFAULT
128 ICON "res/app.ico"
IDR_MAINFRAME ICON DISCARDABLE "res\\app.ico"
1 RT_MANIFEST "res/app.manifest"
1 24 "res/app.manifest"
VS_VERSION_INFO VERSIONINFO
 FILEVERSION 1,0,0,1
 FILEFLAGSMASK 0x3fL
 FILEOS VOS_NT_WINDOWS32
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "041104b0"
        BEGIN
            VALUE "FileDescription", "Tesslin"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x411, 1200
    END
END
7 DIALOGEX 0, 0, 10, 10
LANGUAGE LANG_JAPANESE, SUBLANG_DEFAULT
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 1, 2, 3, 4
END
)");
    // The dialog comes last, so finding it with its button proves that everything before it was
    // skipped at exactly the right length.
    ASSERT_EQ(script.dialogs.count(7), 1u);
    EXPECT_EQ(script.dialogs.at(7).controls.size(), 1u);
}

TEST(ResourceScriptReader, RejectsWhatItDoesNotKnowAndNamesTheLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  CHECKBOX \"c\", 5, 1, 2, 3, 4\nEND\n", "line 3: unsupported control 'CHECKBOX'"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  EDITTEXT IDC_MISSING, 1, 2, 3, 4\nEND\n", "line 3: unknown symbol IDC_MISSING"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  LTEXT \"open, 1, 2, 3, 4\nEND\n", "line 3: unterminated string"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  EDITTEXT 5, 1, 2, 3\nEND\n", "line 4: expected ','"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  EDITTEXT 5, 1, 2, 3, 4\n", "line 3: dialog without END"},
        {"1 DIALOGEX 0, 0, 1, 1\nMENU IDR_MENU\nBEGIN\nEND\n", "line 2: unsupported dialog statement 'MENU'"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  CONTROL \"\", 5, \"msctls_progress32\", 0, 1, 2, 3, 4\nEND\n",
         "line 3: unsupported control class \"msctls_progress32\""},
        {"\n\nIDR_MENU MENU\nBEGIN\nEND\n", "line 3: unsupported resource statement 'MENU'"},
        {"#if 0\n#endif\n", "line 1: unsupported preprocessor directive #if"},
        {"#ifdef X\n", "#if without #endif"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", "line 4: dialog 1 defined twice"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "line 4: string 1 defined twice"},
        {"/* never closed\n1 DIALOG 0, 0, 1, 1\n", "line 1: unterminated comment"},
        {"1 DIALOG 0, 0, 1, 1 BEGIN LTEXT \"a\", 0x, 1, 2, 3, 4 END", "line 1: bad hexadecimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ui::ResourceScript out;
        std::string error;
        EXPECT_FALSE(ui::ParseResourceScript("", c.script, out, error));
        // Searching for the message as a part leaves the reader free to put more text around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A definition that refers to itself is reported, not followed forever.
    ui::ResourceScript out;
    std::string error;
    // A leads to B and B leads back to A. The loop appears as soon as the dialog's id is
    // evaluated, so the definitions need a statement that uses them.
    EXPECT_FALSE(ui::ParseResourceScript("#define A (B)\n#define B (A + 1)\n", "A DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", out, error));
    EXPECT_NE(error.find("refers to itself"), std::string::npos) << error;
}

}  // namespace
