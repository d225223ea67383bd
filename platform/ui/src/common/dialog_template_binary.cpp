/*
 * Decodes compiled dialog templates and string-table blocks from raw bytes into the structures the
 * rest of the program works with. ReadDialogTemplate takes the bytes strictly in order through one
 * ByteReader, so a field read out of turn shifts everything after it. The plain and extended
 * layouts share one path and branch where the field order or an extra field differs. Reads are
 * made in runs, and Ok() is asked at the end of the header, of each control and of each string.
 * Kind and then DeriveFlags turn class and style bits into the control's kind and flags.
 */
#include "common/dialog_template_binary.h"

#include <string_view>

#include "common/byte_reader.h"
#include "platform/mbstring.h"

namespace ui::res {
namespace {

constexpr std::uint32_t kDisabled = 0x08000000, kSysMenu = 0x00080000, kTabStop = 0x00010000;
constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT, also part of DS_SHELLFONT
constexpr std::uint32_t kEsMultiLine = 0x4, kEsUpperCase = 0x8, kEsReadOnly = 0x800, kEsWantReturn = 0x1000;
constexpr std::uint32_t kBsDefPushButton = 0x1, kBsGroupBox = 0x7, kBsTypeMask = 0xF;
constexpr std::uint32_t kSsIcon = 0x3, kSsTypeMask = 0x1F;
constexpr std::uint32_t kLbsSort = 0x2;
// The resource compiler writes an ICON control with no size: the dialog manager makes it as large
// as the icon, 32 by 32 pixels, which is 21 units each way in a 9-point dialog at 96 dpi.
constexpr int kIconUnits = 21;

// Version 1 and signature 0xFFFF, low byte first. A plain template starts with its style instead,
// which would have to be 0xFFFF0001 to match. Fewer than four bytes count as plain.
bool IsExtended(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
}


// The predefined classes by number (0x80 Button ... 0x83 ListBox) or by name.
bool Kind(int ordinal, const std::string& name, std::uint32_t style, ControlKind& kind) {
    // The name is looked at when the ordinal is negative, so a class given by number does not
    // depend on its text.
    if (ordinal == 0x80 || (ordinal < 0 && platform::SameTextIgnoringCase(name, "Button"))) {
        // Buttons and group boxes share one class and differ in the low four style bits:
        // 0x50000007 gives Group, 0x50010001 gives Button.
        kind = (style & kBsTypeMask) == kBsGroupBox ? ControlKind::Group : ControlKind::Button;
    } else if (ordinal == 0x81 || (ordinal < 0 && platform::SameTextIgnoringCase(name, "Edit"))) {
        kind = ControlKind::Edit;
    } else if (ordinal == 0x82 || (ordinal < 0 && platform::SameTextIgnoringCase(name, "Static"))) {
        kind = (style & kSsTypeMask) == kSsIcon ? ControlKind::Icon : ControlKind::Static;
    } else if (ordinal == 0x83 || (ordinal < 0 && platform::SameTextIgnoringCase(name, "ListBox"))) {
        kind = ControlKind::List;
    } else {
        return false;
    }
    return true;
}

// Needs c.kind and c.style to be set first, because the low style bits mean different things per
// class: 0x1 marks the default button on a Button, 0x2 sorting on a List, 0x4 several lines on an
// Edit.
void DeriveFlags(ControlTemplate& c) {
    c.isDefault = c.kind == ControlKind::Button && (c.style & kBsTypeMask) == kBsDefPushButton;
    c.tabStop = (c.style & kTabStop) != 0;
    c.disabled = (c.style & kDisabled) != 0;
    if (c.kind == ControlKind::Edit) {
        c.multiLine = (c.style & kEsMultiLine) != 0;
        // The want-return bit has no effect on a single-line edit, so it counts only together with
        // multiLine.
        c.wantReturn = c.multiLine && (c.style & kEsWantReturn) != 0;
        c.upperCase = (c.style & kEsUpperCase) != 0;
        c.readOnly = (c.style & kEsReadOnly) != 0;
    }
    if (c.kind == ControlKind::List) c.sorted = (c.style & kLbsSort) != 0;
}

bool CutShort(std::string& error, const std::string& what) {
    error = "dialog template cut short in " + what;
    return false;
}

}  // namespace

std::size_t DialogStyleOffset(std::span<const std::uint8_t> bytes) { return IsExtended(bytes) ? 12 : 0; }

bool ReadDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out, std::string& error) {
    const bool extended = IsExtended(bytes);
    ByteReader r(bytes);
    if (extended) {
        r.DWord();  // version and signature
        r.DWord();  // help id
        out.exStyle = r.DWord();
        out.style = r.DWord();
    } else {
        // The plain layout has the style before the extended style, the reverse of the extended
        // one.
        out.style = r.DWord();
        out.exStyle = r.DWord();
    }
    const int count = r.Word();
    out.x = r.Short();
    out.y = r.Short();
    out.width = r.Short();
    out.height = r.Short();
    // Menu and class are read just to get past them: their length varies, so no fixed skip would
    // do.
    r.StringOrOrdinal();  // menu
    r.StringOrOrdinal();  // window class
    out.caption = r.String();
    // The font fields are present only with this style bit. Reading them without it would consume
    // the bytes of the first control.
    if ((out.style & kSetFont) != 0) {
        out.fontSize = r.Word();
        if (extended) r.Skip(4);  // weight, italic, character set
        out.fontName = r.String();
    }
    // Tested before the controls are cleared, but the fields of `out` above have been overwritten
    // by then.
    if (!r.Ok()) return CutShort(error, "its header");
    out.hasSystemMenu = (out.style & kSysMenu) != 0;
    out.controls.clear();
    for (int i = 0; i < count; ++i) {
        // The texts and creation data of the previous item can end off a DWORD boundary, while the
        // next control starts on one.
        r.AlignToDWord();
        ControlTemplate c;
        if (extended) {
            r.DWord();  // help id
            c.exStyle = r.DWord();
            c.style = r.DWord();
        } else {
            c.style = r.DWord();
            c.exStyle = r.DWord();
        }
        c.x = r.Short();
        c.y = r.Short();
        c.width = r.Short();
        c.height = r.Short();
        // IDC_STATIC is -1 in either width of id.
        c.id = extended ? static_cast<std::int32_t>(r.DWord()) : r.Short();
        int classOrdinal = -1;
        const std::string className = r.StringOrOrdinal(&classOrdinal);
        c.text = r.StringOrOrdinal();  // an icon control names its icon by number
        r.Skip(r.Word());               // creation data
        // Tested before Kind, so that a truncated class is reported as a cut, not as an
        // unsupported class. Controls read earlier stay in `out` on failure.
        if (!r.Ok()) return CutShort(error, "control " + std::to_string(i + 1) + " of " + std::to_string(count));
        const std::uint32_t style = static_cast<std::uint32_t>(c.style);
        if (!Kind(classOrdinal, className, style, c.kind)) {
            error = "control " + std::to_string(c.id) + " is of unsupported class " +
                    (classOrdinal < 0 ? "\"" + className + "\"" : std::to_string(classOrdinal));
            return false;
        }
        // Both sizes must be zero; an icon with one size given keeps what the template says.
        if (c.kind == ControlKind::Icon && c.width == 0 && c.height == 0) c.width = c.height = kIconUnits;
        DeriveFlags(c);
        out.controls.push_back(std::move(c));
    }
    return true;
}

bool ReadStringBlock(int blockId, std::span<const std::uint8_t> bytes, std::map<int, std::string>& strings,
                     std::string& error) {
    ByteReader r(bytes);
    // A block has 16 slots, each a length followed by that many units. Bytes that end between two
    // slots end the block without an error.
    for (int i = 0; i < 16 && r.Left() > 0; ++i) {
        const std::size_t length = r.Word();
        std::string text = r.Units(length);
        if (!r.Ok()) {
            error = "string block " + std::to_string(blockId) + " cut short";
            return false;
        }
        // An empty slot still advances i, which keeps the ids of the strings after it right.
        if (length == 0) continue;
        // Slot 3 of block 7 is string (7 - 1) * 16 + 3 = 99.
        const int id = (blockId - 1) * 16 + i;
        // Ids within one block differ, so a clash means the map already held the string before
        // this call.
        if (!strings.emplace(id, std::move(text)).second) {
            error = "string " + std::to_string(id) + " defined twice";
            return false;
        }
    }
    return true;
}

}  // namespace ui::res
