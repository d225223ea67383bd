#pragma once
// What a dialog control holds while its dialog is open.
#include <memory>
#include <string>

#include "terminal/edit_buffer.h"
#include "terminal/list_model.h"
#include "terminal/list_view.h"
#include "ui/dialog_template.h"

namespace ui::terminal {

struct ControlState {
    explicit ControlState(const ControlTemplate& t)
        : tpl(&t),
          enabled(!t.disabled),
          text(t.text),
          edit(EditStyle{t.multiLine, t.upperCase, t.readOnly}),
          list(t.sorted) {
        if (t.kind == ControlKind::Edit) edit.SetText(t.text);
        if (t.kind == ControlKind::List) view = std::make_unique<ListView>();
    }

    bool IsVisible() const { return (tpl->style & kVisibleStyle) != 0; }
    bool IsTabStop() const { return tpl->tabStop && enabled && IsVisible(); }
    bool IsPushButton() const { return ui::IsPushButton(*tpl); }

    static constexpr unsigned long kVisibleStyle = 0x10000000;  // WS_VISIBLE

    const ControlTemplate* tpl;
    bool enabled;
    std::string text;  // buttons, static texts, group boxes (UTF-8)
    EditBuffer edit;   // edit boxes
    ListModel list;    // list boxes
    std::unique_ptr<ListView> view;
};

}  // namespace ui::terminal
