#pragma once
// What the terminal keeps of a dialog control beside the shared dialog model: the edit box's
// caret and selection, the list box's caret and scrolling.
#include <memory>
#include <string>
#include <vector>

#include "common/dialog_model.h"
#include "terminal/edit_buffer.h"
#include "terminal/list_model.h"
#include "terminal/list_view.h"
#include "ui/dialog_template.h"

namespace ui::terminal {

struct ControlState {
    ControlState(const DialogModel& dialog, int index)
        : model(&dialog),
          tpl(&dialog.Control(index)),
          index(index),
          edit(EditStyle{tpl->multiLine, tpl->upperCase, tpl->readOnly}) {
        if (tpl->kind == ControlKind::Edit) edit.SetText(dialog.Text(index));
        if (tpl->kind == ControlKind::List) view = std::make_unique<ListView>();
    }

    bool Enabled() const { return model->IsEnabled(index); }
    bool IsVisible() const { return model->IsVisible(index); }
    bool IsPushButton() const { return ui::IsPushButton(*tpl); }
    // Buttons, static texts, group boxes (UTF-8); an edit box shows its buffer.
    const std::string& Text() const { return model->Text(index); }
    // A list box's entries, kept by the model.
    const std::vector<std::string>& Entries() const { return model->Entries(index); }
    int EntryCount() const { return static_cast<int>(Entries().size()); }

    const DialogModel* model;
    const ControlTemplate* tpl;
    int index;
    EditBuffer edit;   // edit boxes
    ListCaret list;    // list boxes
    std::unique_ptr<ListView> view;
};

}  // namespace ui::terminal
