#pragma once
// A script that cannot be carried out stops the program: the message on stderr, exit status 2.
#include <string>

namespace ui::script {

[[noreturn]] void StopWithScriptError(const std::string& message);

}  // namespace ui::script
