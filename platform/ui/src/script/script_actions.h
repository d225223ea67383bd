#pragma once
// The actions of a dialog script, one per line, checked before the program starts using them.
#include <string>
#include <string_view>
#include <vector>

namespace ui::script {

enum class ActionKind { Click, Key, Focus, Type, Folder, File, Answer, SysCommand, Dump };
enum class KeyName { Enter, Escape, Tab, Character };

struct Action {
    ActionKind kind = ActionKind::Dump;
    int line = 0;
    int controlId = 0;        // click, focus, type
    KeyName key = KeyName::Character;
    std::string text;         // the character of `key`, the text of `type`, the path of folder/file
    bool cancel = false;      // folder cancel, file cancel, answer cancel (answer retry: false)
    unsigned command = 0;     // syscommand
};

// False with "line N: ..." in `error` for the first line that cannot be understood.
bool ParseScript(std::string_view text, std::vector<Action>& actions, std::string& error);

}  // namespace ui::script
