#pragma once
// The text of the records the saving keeps: the state file of a generation, the pending-run note
// and the undo points. Each starts with a line naming its format and version; each later line is
// a keyword and fields separated by single spaces, every field escaped so that any byte (line
// ends, NUL, a lone lead byte, a space) round-trips and no name can add a line of its own.
// Reading checks the shape: names relative and inside the target, registry keys sane, tokens
// well formed. Whether a record is to be trusted (owner, token, target) is the reader's caller's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "saved_generation.h"

namespace moravel {

// Bytes 0x21..0x7E stand as they are, a backslash as "\\", every other byte as "\xHH", the empty
// field as "\e".
std::string EscapeField(std::string_view bytes);
// False for an escape that EscapeField never writes.
bool UnescapeField(std::string_view text, std::string& bytes);

std::string FormatStateText(const SavedGeneration& generation);
// `why` receives the reason when the text is refused.
bool ParseStateText(std::string_view text, SavedGeneration& generation, std::string& why);

// The note of a run in progress, kept in the user's state folder.
struct PendingNote {
    std::string token;
    std::string previousToken;  // the generation the run set aside; empty when none
    std::string target;
};
std::string FormatPendingNote(const PendingNote& note);
bool ParsePendingNote(std::string_view text, PendingNote& note, std::string& why);

// The finished runs that may be undone: each target with its generation's token.
struct UndoPoint {
    std::string token;
    std::string target;
};
std::string FormatUndoPoints(const std::vector<UndoPoint>& points);
bool ParseUndoPoints(std::string_view text, std::vector<UndoPoint>& points, std::string& why);

}  // namespace moravel
