#pragma once
// Virtual-key code of the key that types a character (a US keyboard layout; letters as capitals).
#include <string_view>

namespace ui::script {

int VirtualKeyOf(std::string_view utf8Character);

}  // namespace ui::script
