// Reading a dialog script: the exact text an action carries, and lines that are skipped.
#include <gtest/gtest.h>

#include "script/script_actions.h"

namespace {

using ui::script::Action;
using ui::script::ActionKind;

// Reads a script that is expected to be valid. When parsing fails the message is recorded and the
// actions are returned regardless, so callers check the count before indexing.
std::vector<Action> Read(std::string_view text) {
    std::vector<Action> actions;
    std::string error;
    EXPECT_TRUE(ui::script::ParseScript(text, actions, error)) << error;
    return actions;
}

TEST(ScriptActions, TypeTakesEverythingAfterTheBlankThatFollowsTheId) {
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"type 1000 abc", "abc"},
        {"type 1000", ""},
        {"type 1000 ", ""},
        {"type 1000  two blanks ", " two blanks "},
        {"type 1000 a\\r\\nb\\tc\\\\d", "a\r\nb\tc\\d"},
        {"type 1000 # not a comment", "# not a comment"},
        {"type 0x3E8 hex", "hex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto actions = Read(c.line);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].kind, ActionKind::Type);
        EXPECT_EQ(actions[0].controlId, 1000);
        EXPECT_EQ(actions[0].text, c.text);
    }
}

TEST(ScriptActions, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    const auto actions = Read("\xEF\xBB\xBF# start\r\n\r\n   \nclick 1\r\n  # indented comment\n\tfocus 2\nfolder C:\\a b\\c\r\nfile cancel\nsyscommand 16");
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].kind, ActionKind::Click);
    EXPECT_EQ(actions[0].line, 4);
    EXPECT_EQ(actions[1].kind, ActionKind::Focus);
    EXPECT_EQ(actions[1].controlId, 2);
    EXPECT_EQ(actions[1].line, 6);
    EXPECT_EQ(actions[2].kind, ActionKind::Folder);
    EXPECT_EQ(actions[2].text, "C:\\a b\\c");  // paths take no escapes
    EXPECT_FALSE(actions[2].cancel);
    // For a picker line the word cancel is an answer of its own and not a path.
    EXPECT_TRUE(actions[3].cancel);
    EXPECT_EQ(actions[4].command, 16u);
}

TEST(ScriptActions, LinesThatCannotBeUnderstoodNameTheirLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"dump\nklick 1", "line 2: unknown action \"klick 1\""},
        {"Click 1", "line 1: unknown action"},
        {"type 1000 C:\\path", "line 1: unknown escape \\p"},
        {"type 1000 ends\\", "line 1: a lone backslash"},
        {"type x1000 a", "line 1: expected a control id, not \"x1000\""},
        {"key ENTERX", "line 1: key wants ENTER, ESCAPE, TAB or one character"},
        {"key ab", "line 1: key wants"},
        {"key", "line 1: key wants"},
        {"key enter", "line 1: key wants"},
        {"click", "line 1: expected a control id"},
        {"click 1 2", "line 1: expected a control id"},
        {"focus 99999999999", "line 1: expected a control id"},
        {"syscommand -3", "line 1: syscommand wants a command number"},
        {"folder", "line 1: folder wants a path"},
        {"answer", "line 1: answer wants \"retry\" or \"cancel\""},
        {"answer ok", "line 1: answer wants"},
        {"dump 1", "line 1: dump takes nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<Action> actions;
        std::string error;
        EXPECT_FALSE(ui::script::ParseScript(c.script, actions, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
