#pragma once
// A program's dialogs and strings as written in its resource script (.rc) and ids header.
// The Windows build compiles the script with windres; the script and terminal backends read the
// same text, embedded at build time (cmake: ui_embed_resources), so each layout has one source.
#include <map>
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
    unsigned long style = 0;     // window style bits as written (WS_*, ES_*, BS_*, LBS_*, SS_*)
    unsigned long exStyle = 0;
    bool isDefault = false;      // DEFPUSHBUTTON
    bool tabStop = false;
    bool multiLine = false;      // ES_MULTILINE
    bool wantReturn = false;     // ES_WANTRETURN: Enter starts a new line
    bool upperCase = false;      // ES_UPPERCASE
    bool readOnly = false;       // ES_READONLY
    bool sorted = false;         // LBS_SORT
    bool disabled = false;       // WS_DISABLED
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
};

struct ResourceScript {
    std::map<int, DialogTemplate> dialogs;
    std::map<int, std::string> strings;  // STRINGTABLE, UTF-8
};

// Reads the subset of the resource-script language our programs use. `idsHeader` supplies the
// #define lines for symbolic ids. False with a message naming the line on bad input.
bool ParseResourceScript(std::string_view idsHeader, std::string_view script, ResourceScript& out,
                         std::string& error);

// The running program's resources, parsed once from the embedded texts.
const ResourceScript& ProgramResources();

// Called by the code that cmake generates for ui_embed_resources().
void RegisterEmbeddedResources(const char* idsHeader, const char* script);

}  // namespace ui
