/*
 * Holds the one table that says which switches each mode accepts and turns the raw command line
 * into a choice by checking it against that table. A new switch needs its row here before a
 * command can ask for its value.
 */
#include "moravel_command_line.h"

#include "platform/command_line.h"

namespace moravel {

const std::vector<platform::ModeSpec>& MoravelModes() {
    using platform::SwitchValue;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<platform::ModeSpec> modes = {
        {"", {{"log", SwitchValue::Text, "FILE"}}, "", false},
        {"check", {}, "", false},
        // Before "undo": "/preview /undo" previews the undo.
        {"preview",
         {{"undo", SwitchValue::None, ""}, {"dir", SwitchValue::Text, "FOLDER"}, {"out", SwitchValue::Text, "FILE"}},
         "",
         false},
        {"seal", {}, "", false},
        {"silent",
         {{"dir", SwitchValue::Text, "FOLDER"}, {"log", SwitchValue::Text, "FILE"}, {"wait", SwitchValue::Count, "SECONDS"}},
         "",
         false},
        {"undo", {{"dir", SwitchValue::Text, "FOLDER"}}, "", false},
        {"verify", {{"dir", SwitchValue::Text, "FOLDER"}}, "", false},
    };
    return modes;
}

platform::CommandLineChoice ReadMoravelCommandLine(const std::string& commandLine) {
    return platform::ParseCommandLine(platform::SplitCommandLine(commandLine), MoravelModes());
}

}  // namespace moravel
