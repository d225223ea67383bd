#pragma once
// The headless backend: runs the program's dialogs from a script of user actions and writes what
// appears as a transcript.
#include <memory>
#include <string>
#include <string_view>

#include "common/window_backend.h"
#include "script/transcript.h"

namespace ui::script {

// `name` labels the error messages (the script's path). A script that cannot be understood stops
// the program with exit status 2 (see StopWithScriptError).
std::unique_ptr<DialogBackend> MakeScriptBackend(std::string_view scriptText, std::string name, LineSink transcript);

}  // namespace ui::script
