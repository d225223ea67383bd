// The reader of compiled resources: the test dialogs as windres compiled them, every cut of that
// file, and small hand-made templates for what the compiler never writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/program_resources.h"
#include "test_ids.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace {

using ui::ControlKind;

const ui::DialogTemplate& Dialog(int id) {
    static const ui::DialogTemplate none;
    const auto& dialogs = ui::ProgramResources().dialogs;
    const auto found = dialogs.find(id);
    if (found == dialogs.end()) {
        ADD_FAILURE() << "no dialog " << id;
        return none;
    }
    return found->second;
}

TEST(CompiledResources, ControlsOfAnExtendedTemplate) {
    struct Case {
        int id;
        ControlKind kind;
        const char* text;
        int x, y, width, height;
        bool tabStop, isDefault, disabled;
        const char* editFlags;  // m multi-line, w want-return, u upper-case, r read-only; s sorted list
    };
    const Case cases[] = {
        {ui::IDOK, ControlKind::Button, "OK", 180, 7, 50, 14, true, true, false, ""},
        {ui::IDCANCEL, ControlKind::Button, "キャンセル", 180, 25, 50, 14, true, false, false, ""},
        {IDC_STATIC, ControlKind::Static, "名前", 7, 9, 40, 8, false, false, false, ""},
        {IDC_NAME, ControlKind::Edit, "", 50, 7, 120, 14, true, false, false, ""},
        {IDC_NOTES, ControlKind::Edit, "", 7, 25, 163, 30, true, false, false, "mwu"},
        {IDC_SHOWN, ControlKind::Edit, "", 7, 60, 163, 14, true, false, false, "r"},
        {IDC_ACTION, ControlKind::Button, "実行", 7, 80, 50, 14, true, false, false, ""},
        {IDC_DISABLED, ControlKind::Button, "無効", 60, 80, 50, 14, true, false, true, ""},
        {IDC_SORTED, ControlKind::List, "", 7, 100, 80, 40, true, false, false, "s"},
        {IDC_LABEL, ControlKind::Static, "ラベル", 90, 100, 80, 8, false, false, false, ""},
        {IDC_STATIC, ControlKind::Group, "", 90, 110, 80, 30, false, false, false, ""},
        // the compiler gives an icon no size; it is as large as a standard icon
        {IDC_STATIC, ControlKind::Icon, "128", 95, 115, 21, 21, false, false, false, ""},
        {IDC_PLAIN_LIST, ControlKind::List, "", 7, 145, 80, 40, false, false, false, ""},
        {IDC_MEMO, ControlKind::Edit, "", 90, 145, 80, 40, true, false, false, "m"},
    };
    const ui::DialogTemplate& d = Dialog(IDD_TEST);
    EXPECT_EQ(d.caption, "テスト \"引用\"");
    EXPECT_EQ(d.fontName, "MS UI Gothic");
    EXPECT_EQ(d.fontSize, 9);
    EXPECT_EQ(d.width, 240);
    EXPECT_EQ(d.height, 200);
    EXPECT_TRUE(d.hasSystemMenu);
    ASSERT_EQ(d.controls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& want = cases[i];
        const ui::ControlTemplate& c = d.controls[i];
        const std::string flags = want.editFlags;
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + want.text + "\"");
        EXPECT_EQ(c.id, want.id);
        EXPECT_EQ(c.kind, want.kind);
        EXPECT_EQ(c.text, want.text);
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.width, c.height}),
                  (std::vector<int>{want.x, want.y, want.width, want.height}));
        EXPECT_EQ(c.tabStop, want.tabStop);
        EXPECT_EQ(c.isDefault, want.isDefault);
        EXPECT_EQ(c.disabled, want.disabled);
        EXPECT_EQ(c.multiLine, flags.find('m') != std::string::npos);
        EXPECT_EQ(c.wantReturn, flags.find('w') != std::string::npos);
        EXPECT_EQ(c.upperCase, flags.find('u') != std::string::npos);
        EXPECT_EQ(c.readOnly, flags.find('r') != std::string::npos);
        EXPECT_EQ(c.sorted, flags.find('s') != std::string::npos);
    }
}

TEST(CompiledResources, ClassicTemplatesSystemMenuAndStrings) {
    // DIALOG, not DIALOGEX: the classic layout, with 16-bit control ids.
    const ui::DialogTemplate& child = Dialog(IDD_TEST_CHILD);
    EXPECT_EQ(child.caption, "Child");
    EXPECT_TRUE(child.hasSystemMenu);  // the compiler's style for a dialog without STYLE
    ASSERT_EQ(child.controls.size(), 2u);
    EXPECT_EQ(child.controls[0].id, ui::IDOK);
    EXPECT_TRUE(child.controls[0].isDefault);
    EXPECT_EQ(child.controls[1].text, "Cancel");
    EXPECT_FALSE(Dialog(IDD_TEST_OTHER_DEFAULT).hasSystemMenu);
    EXPECT_EQ(Dialog(IDD_TEST_OTHER_DEFAULT).controls.at(2).text, "Apply");

    const auto& strings = ui::ProgramResources().strings;
    EXPECT_EQ(strings, (std::map<int, std::string>{{IDS_GREETING, "こんにちは"}}));
}

// Cut anywhere, the file is refused, or what is read of it is read whole: a dialog or string
// read from a cut file equals the one read from the whole file.
TEST(CompiledResources, EveryCutIsRefusedOrReadsWholeResources) {
    ASSERT_EQ(ui::EmbeddedResourceFiles().size(), 1u);
    const std::span<const std::uint8_t> file = ui::EmbeddedResourceFiles()[0];
    const ui::ResourceScript& whole = ui::ProgramResources();
    std::size_t refused = 0;
    for (std::size_t size = 0; size < file.size(); ++size) {
        // a copy of exactly `size` bytes, so that ASan sees any read past the cut
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        ui::ResourceScript out;
        std::string error;
        if (!ui::ReadCompiledResources(cut, out, error)) {
            EXPECT_FALSE(error.empty());
            ++refused;
            continue;
        }
        for (const auto& [id, dialog] : out.dialogs) {
            ASSERT_TRUE(whole.dialogs.contains(id)) << size;
            EXPECT_EQ(dialog, whole.dialogs.at(id)) << "dialog " << id << " read from the first " << size << " bytes";
        }
        for (const auto& [id, text] : out.strings) EXPECT_EQ(text, whole.strings.at(id)) << size;
    }
    EXPECT_GT(refused, file.size() / 2);
}

// Little-endian building blocks for hand-made resources.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& W(std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Bytes& D(std::uint32_t v) { return W(static_cast<std::uint16_t>(v)).W(static_cast<std::uint16_t>(v >> 16)); }
    Bytes& Str(std::u16string_view s) {
        for (char16_t c : s) W(c);
        return W(0);
    }
    Bytes& Align() {
        while (b.size() % 4 != 0) b.push_back(0);
        return *this;
    }
    Bytes& Add(const Bytes& other) {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
};

// A classic template with `count` in its header, a caption and one control of class `classOrdinal`.
Bytes ClassicDialog(std::u16string_view caption, std::uint16_t count, std::uint16_t classOrdinal) {
    Bytes d;
    d.D(0x80C80000).D(0).W(count).W(0).W(0).W(100).W(50).W(0).W(0).Str(caption);
    d.Align().D(0x50010000).D(0).W(1).W(2).W(30).W(10).W(7).W(0xFFFF).W(classOrdinal).Str(u"Go").W(0);
    return d;
}

// A resource file: the empty entry every file starts with, then one entry per resource.
Bytes ResFile(const std::vector<std::pair<std::uint16_t, Bytes>>& dialogs, const Bytes* strings = nullptr) {
    Bytes file;
    auto entry = [&](std::uint16_t type, std::uint16_t name, const Bytes& data) {
        file.D(static_cast<std::uint32_t>(data.b.size())).D(32).W(0xFFFF).W(type).W(0xFFFF).W(name);
        file.D(0).W(0x30).W(0x0411).D(0).D(0).Add(data).Align();
    };
    entry(0, 0, Bytes{});
    for (const auto& [id, data] : dialogs) entry(5, id, data);
    if (strings) entry(6, 19, *strings);
    return file;
}

ui::ResourceScript Read(const Bytes& file, std::string& error) {
    ui::ResourceScript out;
    error.clear();
    if (!ui::ReadCompiledResources(file.b, out, error)) {
        EXPECT_FALSE(error.empty());
    }
    return out;
}

TEST(CompiledResources, HandMadeTemplates) {
    std::string error;
    // Characters beyond the basic plane come as surrogate pairs; a lone surrogate cannot be UTF-8.
    const auto read = Read(ResFile({{7, ClassicDialog(u"\xD83D\xDE00 \xD800!", 1, 0x80)}}), error);
    ASSERT_TRUE(read.dialogs.contains(7)) << error;
    EXPECT_EQ(read.dialogs.at(7).caption, "\xF0\x9F\x98\x80 \xEF\xBF\xBD!");
    EXPECT_EQ(read.dialogs.at(7).controls.at(0).kind, ControlKind::Button);

    // A class given by name, in any letter case, as a CONTROL statement may write it.
    Bytes named;
    named.D(0x80C80000).D(0).W(1).W(0).W(0).W(100).W(50).W(0).W(0).Str(u"");
    named.Align().D(0x50000007).D(0).W(1).W(2).W(30).W(10).W(8).Str(u"BUTTON").Str(u"g").W(0);
    const auto group = Read(ResFile({{8, named}}), error);
    ASSERT_TRUE(group.dialogs.contains(8)) << error;
    EXPECT_EQ(group.dialogs.at(8).controls.at(0).kind, ControlKind::Group);

    struct Refusal {
        const char* what;
        Bytes file;
        const char* message;
    };
    Bytes tooLong;  // string 292 claims 5 characters, the block holds 2
    for (int i = 0; i < 4; ++i) tooLong.W(0);
    tooLong.W(5).W(u'a').W(u'b');
    Bytes cutEntry = ResFile({{7, ClassicDialog(u"x", 1, 0x80)}});
    cutEntry.b.resize(cutEntry.b.size() - 8);
    const Refusal refusals[] = {
        {"more controls than the template holds", ResFile({{7, ClassicDialog(u"x", 2, 0x80)}}),
         "dialog 7: dialog template cut short in control 2 of 2"},
        {"a combo box", ResFile({{7, ClassicDialog(u"x", 1, 0x85)}}), "dialog 7: control 7 is of unsupported class 133"},
        {"a string longer than its block", ResFile({}, &tooLong), "string block 19 cut short"},
        {"an entry longer than the file", cutEntry, "resource entry at offset 32 is cut short"},
        {"one dialog twice", ResFile({{7, ClassicDialog(u"x", 1, 0x80)}, {7, ClassicDialog(u"y", 1, 0x80)}}),
         "dialog 7 defined twice"},
    };
    for (const Refusal& r : refusals) {
        ui::ResourceScript out;
        EXPECT_FALSE(ui::ReadCompiledResources(r.file.b, out, error)) << r.what;
        EXPECT_EQ(error, r.message) << r.what;
    }
}

}  // namespace
