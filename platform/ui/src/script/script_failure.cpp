#include "script/script_failure.h"

#include <cstdio>
#include <cstdlib>

namespace ui::script {

void StopWithScriptError(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "dialog script: %s\n", message.c_str());
    std::fflush(nullptr);
    // No unwinding through the program's handlers and no exit handlers: it simply stops here.
    std::_Exit(2);
}

}  // namespace ui::script
