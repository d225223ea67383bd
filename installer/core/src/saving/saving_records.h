#pragma once
// Where the saving keeps its records and how they are read back as input: the generation's state
// file beside the target, the pending-run note and the undo points in the user's state folder.
// Internal to the saving (saved_generation.cpp, putting_back.cpp).
#include <optional>
#include <string>
#include <vector>

#include "saved_generation.h"
#include "saved_state_text.h"

namespace moravel::saving {

std::string Join(const std::string& folder, const std::string& relative);
std::string ParentOf(const std::string& relative);
// Two spellings of one target folder (trailing separators aside; Windows ignores case).
bool SameTarget(const std::string& a, const std::string& b);

// "<generation>.previous": the last finished run's, set aside while a new run works.
std::string PreviousFolder(const std::string& targetFolder);
// "<generation>.discard": a generation on its way out (renamed there first, so that no kill
// leaves half a generation under a name that is read).
std::string DiscardFolder(const std::string& targetFolder);

// Creates `folder` (every missing level) for this user alone.
bool CreatePrivateFolder(const std::string& folder);

// The state file of the generation folder `folder`, checked: owned by this user alone (Linux),
// in the current format, every name inside the target, its target line naming `targetFolder`.
// Whether its token is trusted is the caller's. False with `why` when refused, with `why` empty
// when there is no state file.
bool ReadStateAt(const std::string& folder, const std::string& targetFolder, SavedGeneration& generation,
                 std::string& why);
// Written durably into `folder`, for this user alone.
bool WriteStateAt(const std::string& folder, const SavedGeneration& generation);

// The pending-run note: false when there is none (`why` empty) or it is refused (`why` says why).
bool ReadPendingNote(PendingNote& note, std::string& why);
bool WritePendingNote(const PendingNote& note);
void RemovePendingNote();
// A refused note is renamed "pending-run.refused": kept for whoever looks, never acted on again.
void SetPendingNoteAside();

// The token of the finished run of `targetFolder` that may be undone; none when there is none.
std::optional<std::string> UndoPointToken(const std::string& targetFolder);
bool SetUndoPoint(const std::string& targetFolder, const std::string& token);
bool RemoveUndoPoint(const std::string& targetFolder);

// Whether `generation` (read from the target's generation folder) was written by this program's
// run: a finished one is the target's undo point or the run of the pending note; a running one
// is the run of the pending note.
bool TrustedGeneration(const SavedGeneration& generation);

// Flushes the file systems of the target and of its generation; false when either failed. Where
// the target's cannot be flushed as a whole (Windows without the right to open the volume, and a
// file of the target in use), each of the target's `names` that exists is flushed instead.
bool FlushTargetAndGeneration(const std::string& targetFolder, const std::vector<std::string>& names);

}  // namespace moravel::saving

namespace moravel::saving {

// The end of a generation that was put back or never needed: renamed ".discard" and removed,
// the one the run set aside (token `previousToken`, when it is still that one) renamed back, and
// the pending-run note of the run removed. `undone`: an undo's, whose undo point goes too.
bool LeaveGeneration(const std::string& targetFolder, const std::string& previousToken, bool undone);

}  // namespace moravel::saving
