// ReadCompiledResources: the dialogs and strings of a resource file, by the one binary reader the
// Win32 backend shares.
#include <vector>

#include "common/dialog_template_binary.h"
#include "common/res_file.h"
#include "ui/dialog_template.h"

namespace ui {

// Starts from an empty result, so nothing from an earlier call survives. A failure stops at once
// and leaves in `out` what was read before it; use `out` only after true.
bool ReadCompiledResources(std::span<const std::uint8_t> resFile, ResourceScript& out, std::string& error) {
    out = ResourceScript{};
    std::vector<res::ResourceEntry> entries;
    if (!res::ReadResFile(resFile, entries, error)) return false;
    for (const res::ResourceEntry& entry : entries) {
        if (entry.type == res::kTypeDialog) {
            DialogTemplate dialog;
            dialog.id = entry.name;
            if (!res::ReadDialogTemplate(entry.data, dialog, error)) {
                error = "dialog " + std::to_string(entry.name) + ": " + error;
                return false;
            }
            // emplace keeps the first dialog when the id is already taken, which is how a
            // duplicate shows.
            if (!out.dialogs.emplace(dialog.id, std::move(dialog)).second) {
                error = "dialog " + std::to_string(entry.name) + " defined twice";
                return false;
            }
        } else if (entry.type == res::kTypeString) {
            // The block's name goes along because string ids follow from it; all blocks fill the
            // same map.
            if (!res::ReadStringBlock(entry.name, entry.data, out.strings, error)) return false;
        }
    }
    return true;
}

}  // namespace ui
