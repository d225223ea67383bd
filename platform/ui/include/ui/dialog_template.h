#pragma once
// A program's dialogs and strings as the resource compiler made them from its resource script (.rc).
// Every build compiles the script with windres; the compiled resources are embedded at build time
// (cmake: ui_embed_resources) and read here, so every backend sees the templates Windows sees.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

enum class ControlKind { Button, Edit, Static, Group, List, Icon };

struct ControlTemplate {
    int id = -1;                 // -1 for IDC_STATIC
    ControlKind kind = ControlKind::Static;
    std::string text;            // UTF-8
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    unsigned long style = 0;     // window style bits as compiled (WS_*, ES_*, BS_*, LBS_*, SS_*)
    unsigned long exStyle = 0;
    bool isDefault = false;      // DEFPUSHBUTTON
    bool tabStop = false;
    bool multiLine = false;      // ES_MULTILINE
    bool wantReturn = false;     // ES_WANTRETURN: Enter starts a new line
    bool upperCase = false;      // ES_UPPERCASE
    bool readOnly = false;       // ES_READONLY
    bool sorted = false;         // LBS_SORT
    bool disabled = false;       // WS_DISABLED

    bool operator==(const ControlTemplate&) const = default;
};

// A plain or default push button (not a check box or radio button): Enter presses it while it has
// the focus.
inline bool IsPushButton(const ControlTemplate& control) {
    return control.kind == ControlKind::Button && (control.style & 0xFUL) <= 1;
}

struct DialogTemplate {
    int id = 0;
    std::string caption;  // UTF-8
    int x = 0, y = 0, width = 0, height = 0;
    std::string fontName;
    int fontSize = 0;
    unsigned long style = 0;
    unsigned long exStyle = 0;
    bool hasSystemMenu = false;  // WS_SYSMENU
    std::vector<ControlTemplate> controls;  // template (= tab) order

    bool operator==(const DialogTemplate&) const = default;
};

struct ResourceScript {
    std::map<int, DialogTemplate> dialogs;
    std::map<int, std::string> strings;  // STRINGTABLE, UTF-8

    bool operator==(const ResourceScript&) const = default;
};

// Reads the dialogs (RT_DIALOG) and string tables (RT_STRING) of a compiled resource file
// (windres -O res) and passes over its other resources. False with a message on bad input.
bool ReadCompiledResources(std::span<const std::uint8_t> resFile, ResourceScript& out, std::string& error);

// The running program's resources, read once from the embedded resource files.
const ResourceScript& ProgramResources();

// Called by the code that cmake generates for ui_embed_resources().
void RegisterEmbeddedResources(const std::uint8_t* resFile, std::size_t size);

}  // namespace ui
