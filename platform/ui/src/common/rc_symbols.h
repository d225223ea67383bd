#pragma once
// The Win32 names a resource script may use without including a header of ours: window, edit,
// button, static, list-box and dialog styles, and the standard control ids.
#include <optional>
#include <string_view>

namespace ui::rc {

std::optional<long long> WindowsSymbol(std::string_view name);

}  // namespace ui::rc
