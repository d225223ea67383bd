#pragma once
// Window style bits that the dialog backends read from a template's controls.

namespace ui {

inline constexpr unsigned long kStyleVisible = 0x10000000UL;  // WS_VISIBLE
inline constexpr unsigned long kStyleGroup = 0x00020000UL;    // WS_GROUP: the control starts a group

}  // namespace ui
