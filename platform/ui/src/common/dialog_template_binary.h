#pragma once
// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) and string-table blocks as the resource compiler
// writes them and Windows' dialog manager reads them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "ui/dialog_template.h"

namespace ui::res {

// The offset of the dialog's style in `bytes`: an extended template starts with version 1 and
// signature 0xFFFF, and its style follows the help id and the extended style.
std::size_t DialogStyleOffset(std::span<const std::uint8_t> bytes);

// `out` gets everything but its id. False with a message when the template is cut short or has a
// control of a class the backends do not draw.
bool ReadDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out, std::string& error);

// Block `blockId` holds strings (blockId - 1) * 16 to (blockId - 1) * 16 + 15; empty ones are absent.
// False when the block is cut short or a string is already in `strings`.
bool ReadStringBlock(int blockId, std::span<const std::uint8_t> bytes, std::map<int, std::string>& strings,
                     std::string& error);

}  // namespace ui::res
