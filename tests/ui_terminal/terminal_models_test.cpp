// The terminal backend's models, without a terminal: edit boxes, text widths, list order,
// the mapping of dialog units to cells, virtual keys and the browser's paths.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "terminal/control_painter.h"
#include "terminal/dialog_geometry.h"
#include "terminal/edit_buffer.h"
#include "terminal/folder_listing.h"
#include "terminal/keys.h"
#include "terminal/list_model.h"
#include "terminal/text_cells.h"

namespace ui::terminal {
namespace {

// Widths of Japanese characters come from the character type of the locale.
class TerminalModels : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};

TEST_F(TerminalModels, MultiLineEditKeepsWindowsLineBreaks) {
    EditBuffer edit(EditStyle{.multiLine = true});
    for (const char* text : {"%\r\n", "", "\r\n\r\n", "a\r\nb", "lone\nfeed", "x\r"}) {
        edit.SetText(text);
        EXPECT_EQ(edit.Text(), text);
    }
    edit.SetText("%\r\n");
    EXPECT_EQ(edit.Lines().size(), 2U);

    EditBuffer oneLine;  // a one-line box keeps CR LF as characters of its one line
    oneLine.SetText("a\r\nb");
    EXPECT_EQ(oneLine.Lines().size(), 1U);
    EXPECT_FALSE(oneLine.NewLine());
    EXPECT_EQ(oneLine.Text(), "a\r\nb");
}

TEST_F(TerminalModels, TypingNewLinesAndDeletingAcrossThem) {
    EditBuffer edit(EditStyle{.multiLine = true});
    edit.Type(L'a');
    EXPECT_TRUE(edit.NewLine());
    edit.Type(L'日');
    EXPECT_EQ(edit.Text(), "a\r\n日");
    edit.Home();
    EXPECT_TRUE(edit.Backspace());  // joins the lines
    EXPECT_EQ(edit.Text(), "a日");
    EXPECT_EQ(edit.CaretIndex(), 1);
    EXPECT_TRUE(edit.Delete());
    EXPECT_FALSE(edit.Delete());
    edit.Home();
    EXPECT_FALSE(edit.Backspace());
    EXPECT_EQ(edit.Text(), "a");
}

TEST_F(TerminalModels, UpperCaseStyleTurnsOnlyAtoZ) {
    EditBuffer edit(EditStyle{.multiLine = true, .upperCase = true});
    edit.SetText("m30 ä\r\n");
    EXPECT_EQ(edit.Text(), "M30 ä\r\n");
    edit.End();
    for (wchar_t c : std::wstring(L"g1ｂ")) edit.Type(c);
    EXPECT_EQ(edit.Text(), "M30 äG1ｂ\r\n");
}

TEST_F(TerminalModels, ReadOnlyRefusesEveryChange) {
    EditBuffer edit(EditStyle{.readOnly = true});
    edit.SetText("C:\\App");
    edit.SelectAll();
    EXPECT_FALSE(edit.Type(L'x'));
    EXPECT_FALSE(edit.Backspace());
    EXPECT_FALSE(edit.Delete());
    edit.Home();
    edit.Right();
    EXPECT_EQ(edit.CaretIndex(), 1);
    EXPECT_EQ(edit.Text(), "C:\\App");
}

TEST_F(TerminalModels, SelectedTextIsReplacedByTypingAndDroppedByMoving) {
    EditBuffer edit(EditStyle{.multiLine = true});
    edit.SetText("old\r\ntext");
    edit.SelectAll();
    edit.Type(L'N');
    EXPECT_EQ(edit.Text(), "N");

    edit.SetText("keep");
    edit.SelectAll();
    edit.Left();
    EXPECT_FALSE(edit.AllSelected());
    edit.Type(L'!');
    EXPECT_EQ(edit.Text(), "kee!p");

    edit.SelectAll();
    EXPECT_TRUE(edit.Backspace());
    EXPECT_EQ(edit.Text(), "");
}

TEST_F(TerminalModels, CaretKeepsItsColumnOverWideCharactersAndScrollsIntoView) {
    EditBuffer edit(EditStyle{.multiLine = true});
    edit.SetText("日本語\r\nabcdef");
    edit.Down();
    edit.End();  // after "abcdef": cell 6
    edit.Up();   // cell 6 in "日本語" is its end
    EXPECT_EQ(edit.CaretIndex(), 3);
    edit.Home();
    edit.Right();
    edit.Down();  // from cell 2: index 2 of "abcdef"
    EXPECT_EQ(edit.CaretIndex(), 2);

    edit.SetText("日本語テキスト");
    edit.End();
    edit.ScrollToCaret(1, 5);  // the caret needs one cell after the last character
    EXPECT_EQ(edit.CaretCell(), 14);
    EXPECT_EQ(edit.LeftCell(), 10);
    edit.Home();
    edit.ScrollToCaret(1, 5);
    EXPECT_EQ(edit.LeftCell(), 0);
}

TEST_F(TerminalModels, CellWidthsClippingAndWrapping) {
    EXPECT_EQ(CellWidth(WideFromUtf8("インストール先フォルダ")), 22);
    EXPECT_EQ(CellWidth(WideFromUtf8("ｷｬﾝｾﾙ")), 5);  // half-width katakana
    EXPECT_EQ(CellWidth(WideFromUtf8("実 行")), 5);
    EXPECT_EQ(ClipToCells(L"日本語", 5), L"日本");
    EXPECT_EQ(WideFromUtf8("a\xFF" "b\xE6\x97"), L"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(Utf8FromWide(WideFromUtf8("終了しました")), "終了しました");

    struct Case {
        const char* text;
        int cells;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"プログラム番号ごとにファイルを分割します", 31,
         {L"プログラム番号ごとにファイルを", L"分割します"}},
        {"UI Demo, Version 1.0", 10, {L"UI Demo,", L"Version", L"1.0"}},
        {"名前=A\nメモ=B\r\nC", 20, {L"名前=A", L"メモ=B", L"C"}},
        {"", 10, {L""}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapToCells(WideFromUtf8(c.text), c.cells), c.lines) << c.text;

    EXPECT_EQ(WithoutAccessMarks(L"バージョン情報 Tesslin(&A)..."), L"バージョン情報 Tesslin(A)...");
    EXPECT_EQ(AccessKey(L"R&&D &about"), L'A');
    EXPECT_EQ(AccessKey(L"R&&D"), 0);
}

TEST_F(TerminalModels, SortedListInsertsInListBoxOrderAndScrollsToItsCaret) {
    ListModel list(true);
    for (const char* item : {"banana.txt", "Apple.txt", "日本語.txt", "cherry.txt", "apricot.txt", "apple.txt"}) {
        list.Add(item);
    }
    const std::vector<std::string> expected = {"Apple.txt", "apple.txt", "apricot.txt", "banana.txt", "cherry.txt",
                                               "日本語.txt"};
    EXPECT_EQ(list.Items(), expected);

    ListModel unsorted(false);
    unsorted.Add("b");
    unsorted.Add("a");
    EXPECT_EQ(unsorted.Items(), (std::vector<std::string>{"b", "a"}));

    list.MoveCaret(+4, 3);
    EXPECT_EQ(list.Caret(), 4);
    EXPECT_EQ(list.Top(), 2);
    list.MoveCaret(+10, 3);
    EXPECT_EQ(list.Caret(), 5);
    EXPECT_EQ(list.Top(), 3);
    list.CaretToEnd(false, 3);
    EXPECT_EQ(list.Top(), 0);
}

TEST_F(TerminalModels, DialogUnitsBecomeCellsCentredAndShrunkToFit) {
    // Moravel's dialog, 320 x 114 units, on a roomy screen: x/4, y/8.
    const DialogGeometry roomy(320, 114, 40, 100);
    EXPECT_EQ(roomy.Client().cols, 80);
    EXPECT_EQ(roomy.Client().rows, 15);
    EXPECT_EQ(roomy.Frame().col, 9);
    EXPECT_EQ(roomy.Frame().row, 11);
    ControlTemplate label;  // "インストール先フォルダ" above the folder box
    label.x = 9, label.y = 16, label.width = 245, label.height = 13;
    ControlTemplate box;
    box.x = 7, box.y = 29, box.width = 306, box.height = 14;
    EXPECT_LT(roomy.MiddleRow(label), roomy.MiddleRow(box));
    EXPECT_EQ(roomy.Cells(box).col - roomy.Client().col, 2);
    EXPECT_EQ(roomy.Cells(box).cols, 76);

    // On 80 x 24 it is narrowed to fit the 78 columns inside the frame.
    const DialogGeometry narrow(320, 114, 24, 80);
    EXPECT_EQ(narrow.Frame().cols, 80);
    EXPECT_EQ(narrow.Frame().col, 0);
    EXPECT_EQ(narrow.Client().rows, 15);

    // Tesslin's 239 x 243 units need 31 rows: on 24 rows they are squeezed into 22; the labels
    // stay above their boxes.
    const DialogGeometry squeezed(239, 243, 24, 80);
    EXPECT_EQ(squeezed.Frame().rows, 24);
    ControlTemplate before;  // "ファイル前付加（改行注意）" and the multi-line box under it
    before.x = 6, before.y = 51, before.width = 120, before.height = 10;
    ControlTemplate text;
    text.x = 6, text.y = 65, text.width = 149, text.height = 35;
    EXPECT_LT(squeezed.MiddleRow(before), squeezed.Cells(text).row);
    EXPECT_GE(squeezed.Cells(text).rows, 2);

    // Less than half the scale: kept at half, centred at the top, the rest cut off by the screen.
    const DialogGeometry tiny(239, 243, 10, 40);
    EXPECT_EQ(tiny.Client().rows, 16);
    EXPECT_EQ(tiny.Frame().row, 0);
}

// A dialog taller than the screen scrolls as little as shows the focused control.
TEST_F(TerminalModels, TallDialogsScrollToTheTarget) {
    struct Case {
        int current, top, rows, frameRows, screenRows, scroll;
    };
    const Case cases[] = {
        {5, 30, 1, 8, 10, 0},    // the dialog fits: never scrolled
        {0, 3, 1, 15, 10, 0},    // already on the screen
        {0, 12, 1, 15, 10, 3},   // below: its row becomes the last one
        {4, 2, 1, 15, 10, 2},    // above: its row becomes the first one
        {0, 8, 5, 15, 10, 3},    // a box is shown whole
        {0, 2, 12, 15, 10, 2},   // taller than the screen: its top
        {9, 0, -1, 15, 10, 5},   // no focus: only kept within the dialog
        {0, 40, 1, 15, 10, 5},   // never past the dialog's bottom
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollToShow(c.current, c.top, c.rows, c.frameRows, c.screenRows), c.scroll)
            << c.current << " " << c.top << " " << c.rows;
    }
    DialogGeometry geometry(262, 196, 40, 100);
    const Rect before = geometry.Cells(7, 162, 55, 15);
    geometry.ScrollBy(3);
    EXPECT_EQ(geometry.Cells(7, 162, 55, 15).row, before.row - 3);
    EXPECT_EQ(geometry.Frame().row + 3, DialogGeometry(262, 196, 40, 100).Frame().row);
}

TEST_F(TerminalModels, ButtonFacesMarkTheDefaultAndFitTheirCells) {
    EXPECT_EQ(ButtonFace(L"開始", 12, false), L"[ 開始 ]");
    EXPECT_EQ(ButtonFace(L"開始", 12, true), L"< 開始 >");
    EXPECT_EQ(ButtonFace(L"キャンセル", 12, false), L"[キャンセル]");
    EXPECT_EQ(ButtonFace(L"キャンセル", 9, false), L"[キャン]");
    EXPECT_EQ(ButtonFace(L"対象", 12, FaceMark::Disabled), L"( 対象 )");
}

TEST_F(TerminalModels, KeysReachTheHookAsWindowsVirtualKeys) {
    struct Case {
        Key key;
        int virtualKey;
    };
    const Case cases[] = {
        {{KeyName::Enter}, 13},        {{KeyName::Escape}, 27},       {{KeyName::Tab}, 9},
        {{KeyName::BackTab}, 9},       {{KeyName::Char, L'x'}, 'X'},  {{KeyName::Char, L'X'}, 'X'},
        {{KeyName::Char, L'7'}, '7'},  {{KeyName::Char, L'%'}, '5'},  {{KeyName::Char, L'.'}, 0xBE},
        {{KeyName::Char, L'日'}, 0xE5}, {{KeyName::Space, L' '}, 0x20}, {{KeyName::Left}, 0x25},
        {{KeyName::Delete}, 0x2E},     {{KeyName::AltSpace}, 0},      {{KeyName::Resize}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.key), c.virtualKey) << static_cast<int>(c.key.ch);
}

TEST_F(TerminalModels, BrowserListsFoldersFirstAndResolvesTypedPaths) {
    const auto root = std::filesystem::temp_directory_path() / ("ui-terminal-models-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "beta");
    std::filesystem::create_directories(root / "Alpha");
    std::filesystem::create_directories(root / ".hidden");
    std::ofstream(root / "a.nc").put('x');
    const std::string folder = root.string();

    const auto folders = ListFolder(folder, false);
    ASSERT_EQ(folders.size(), 3U);
    EXPECT_EQ(folders[0].name, "..");
    EXPECT_EQ(folders[1].name, "Alpha");
    EXPECT_EQ(folders[2].name, "beta");
    const auto all = ListFolder(folder, true);
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[3].name, "a.nc");
    EXPECT_FALSE(all[3].isFolder);
    EXPECT_NE(ListFolder("/", false).front().name, "..");

    EXPECT_EQ(ResolvePath(folder, "beta/../Alpha/"), folder + "/Alpha");
    EXPECT_EQ(ResolvePath(folder, "/usr//lib/."), "/usr/lib");
    EXPECT_EQ(ResolvePath("/", ".."), "/");
    EXPECT_EQ(StartFolder(folder + "/beta"), folder + "/beta");
    EXPECT_EQ(StartFolder(folder + "/missing"), std::filesystem::current_path().string());
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ui::terminal
