/*
 * Reads, checks and writes the records that tie a saved generation to the run that made it. A
 * record is read only after the check that no other user may change it, then its size is tested
 * and its text parsed. ReadStateAt gives a generation whose shape is checked, and
 * TrustedGeneration then compares its token and target with the pending note and the undo points.
 * LeaveGeneration uses both kinds of record to take a generation away and bring the one before it
 * back.
 */
#include "saving_records.h"

#include <fstream>
#include <iterator>

#include "platform/durable_file.h"
#include "platform/file_system.h"
#include "platform/flush.h"
#include "platform/folder_tree.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/private_path.h"
#include "platform/state_folder.h"

namespace moravel::saving {

namespace {

constexpr char kStateName[] = "state.txt";
// A record larger than this was not written by a run (a state file of 100,000 names is ~5 MB).
constexpr std::streamoff kLargestRecord = 256 * 1024 * 1024;

// Stops at one character, so "/" stays as it is while "/a//" becomes "/a".
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && platform::EndsWithSeparator(folder)) folder.pop_back();
    return folder;
}

// When this is empty both paths below are empty too, which reading takes as no record and writing
// as a failure.
std::string StateFolder() { return platform::ProgramStateFolder("Moravel"); }
std::string NotePath() {
    const std::string folder = StateFolder();
    return folder.empty() ? std::string() : Join(folder, "pending-run");
}
std::string UndoPointsPath() {
    const std::string folder = StateFolder();
    return folder.empty() ? std::string() : Join(folder, "undo-points");
}

// The whole file, when it is this user's alone; false with `why` when it is there but refused,
// with `why` empty when it is not there.
bool ReadPrivateFile(const std::string& path, std::string& text, std::string& why) {
    why.clear();
    // A link counts as there even when PathExists says no, so it goes on to the ownership check
    // instead of passing for a missing record.
    if (path.empty() || (!platform::PathExists(path) && !platform::IsLink(path))) return false;
    if (!platform::OnlyThisUserMayChange(path)) {
        why = "another user owns it or may change it";
        return false;
    }
    // Opened at its end so that tellg gives the size, which is tested before memory is taken for
    // the text.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() > kLargestRecord) {
        why = "it cannot be read";
        return false;
    }
    text.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        why = "it cannot be read";
        return false;
    }
    return true;
}

// Stops at the first step that fails. The folder is closed to others before the file is written,
// and the file is then closed too, as ReadPrivateFile refuses one that others may change.
bool WritePrivateFile(const std::string& path, const std::string& text) {
    return !path.empty() && CreatePrivateFolder(StateFolder()) && platform::WriteFileDurably(path, text) &&
           platform::KeepToThisUser(path);
}

// A missing list and a refused one look the same to the callers. After a refusal SetUndoPoint
// therefore writes a list that holds only its own point.
std::vector<UndoPoint> ReadUndoPoints() {
    std::string text, why;
    std::vector<UndoPoint> points;
    // A list that is refused holds no point: nothing can be undone until a run writes it anew.
    if (!ReadPrivateFile(UndoPointsPath(), text, why) || !ParseUndoPoints(text, points, why)) points.clear();
    return points;
}

}  // namespace

std::string Join(const std::string& folder, const std::string& relative) {
    return platform::WithTrailingSeparator(folder) + platform::NativePath(relative);
}

// "a/b.txt" gives "a"; a name without a separator gives an empty text, which stands for the target
// folder itself.
std::string ParentOf(const std::string& relative) {
    const std::size_t at = platform::LastSeparatorPosition(relative);
    return at == std::string::npos ? std::string() : relative.substr(0, at);
}

// Compares the text alone: links and relative paths are not resolved, so two routes to one folder
// count as different targets.
bool SameTarget(const std::string& a, const std::string& b) {
    const std::string first = WithoutTrailingSeparator(a), second = WithoutTrailingSeparator(b);
    return platform::PathSeparator() == '\\' ? platform::SameTextIgnoringCase(first, second) : first == second;
}

std::string PreviousFolder(const std::string& targetFolder) { return SavedGenerationFolder(targetFolder) + ".previous"; }
std::string DiscardFolder(const std::string& targetFolder) { return SavedGenerationFolder(targetFolder) + ".discard"; }

// The rights are set after the creation step, so a folder that was already there is covered as
// well.
bool CreatePrivateFolder(const std::string& folder) {
    return !folder.empty() && platform::CreateFolderPath(folder, platform::FolderAccess::kPrivate) &&
           platform::KeepToThisUser(folder);
}

bool ReadStateAt(const std::string& folder, const std::string& targetFolder, SavedGeneration& generation,
                 std::string& why) {
    why.clear();
    if (!platform::IsDirectory(folder) && !platform::IsLink(folder)) return false;
    if (!platform::OnlyThisUserMayChange(folder)) {
        why = "the saved generation is not this program's (another user owns it or may change it)";
        return false;
    }
    std::string text;
    if (!ReadPrivateFile(Join(folder, kStateName), text, why)) {
        // An empty reason means that there is no state file and has to stay empty, as callers tell
        // absent from refused by it.
        if (!why.empty()) why = "the saved state is not this program's (" + why + ")";
        return false;
    }
    if (!ParseStateText(text, generation, why)) {
        why = "the saved state is refused: " + why;
        return false;
    }
    // A generation folder copied from beside another target still names that one, and restoring
    // from it would put files in the wrong place.
    if (!SameTarget(generation.target, targetFolder)) {
        why = "the saved state names another folder";
        return false;
    }
    // From here on the caller's spelling is used, so a trailing separator or another case in the
    // file does not spread.
    generation.target = targetFolder;
    return true;
}

// False can also mean that the text was written but the rights could not be set.
bool WriteStateAt(const std::string& folder, const SavedGeneration& generation) {
    const std::string path = Join(folder, kStateName);
    return CreatePrivateFolder(folder) && platform::WriteFileDurably(path, FormatStateText(generation)) &&
           platform::KeepToThisUser(path);
}

bool ReadPendingNote(PendingNote& note, std::string& why) {
    std::string text;
    if (!ReadPrivateFile(NotePath(), text, why)) return false;
    return ParsePendingNote(text, note, why);
}

bool WritePendingNote(const PendingNote& note) { return WritePrivateFile(NotePath(), FormatPendingNote(note)); }

void RemovePendingNote() {
    const std::string path = NotePath();
    if (!path.empty()) platform::Unlink(path);
}

void SetPendingNoteAside() {
    const std::string path = NotePath();
    if (path.empty()) return;
    // An older refused note makes room first. If the rename fails the note is removed, so that it
    // is not read again at the next start.
    platform::RemoveTree(path + ".refused");
    if (!platform::ReplaceFile(path, path + ".refused")) platform::RemoveTree(path);
}

std::optional<std::string> UndoPointToken(const std::string& targetFolder) {
    for (const UndoPoint& point : ReadUndoPoints()) {
        if (SameTarget(point.target, targetFolder)) return point.token;
    }
    return std::nullopt;
}

// Points of the same target are left out before the new one is added, so each call leaves one
// point for the target, at the end of the list.
bool SetUndoPoint(const std::string& targetFolder, const std::string& token) {
    std::vector<UndoPoint> points;
    for (UndoPoint& point : ReadUndoPoints()) {
        if (!SameTarget(point.target, targetFolder)) points.push_back(std::move(point));
    }
    points.push_back({token, targetFolder});
    return WritePrivateFile(UndoPointsPath(), FormatUndoPoints(points));
}

bool RemoveUndoPoint(const std::string& targetFolder) {
    std::vector<UndoPoint> points = ReadUndoPoints();
    const std::size_t before = points.size();
    std::erase_if(points, [&](const UndoPoint& point) { return SameTarget(point.target, targetFolder); });
    // With no matching point nothing is written, and the call succeeds even where the state folder
    // cannot be written.
    return points.size() == before || WritePrivateFile(UndoPointsPath(), FormatUndoPoints(points));
}

bool TrustedGeneration(const SavedGeneration& generation) {
    PendingNote note;
    std::string why;
    const bool noted = ReadPendingNote(note, why) && note.token == generation.token && SameTarget(note.target, generation.target);
    if (!generation.done) return noted;
    // The note also vouches for a finished generation, which covers a run killed after its state
    // was marked done but before its undo point was set. A missing undo point equals no token, not
    // even an empty one.
    return noted || UndoPointToken(generation.target) == generation.token;
}

bool FlushTargetAndGeneration(const std::string& targetFolder, const std::vector<std::string>& names) {
    bool target = platform::FlushFileSystemOf(targetFolder);
    if (!target) {
        std::vector<std::string> files;
        for (const std::string& name : names) {
            const std::string path = Join(targetFolder, name);
            if (platform::PathExists(path)) files.push_back(path);
        }
        target = platform::FlushFiles(files);
    }
    const std::string folder = SavedGenerationFolder(targetFolder);
    // Without an identity for the generation folder the target's result stands alone. If only the
    // target's identity is missing, the generation is flushed separately.
    platform::FileIdentity targetIdentity, folderIdentity;
    // One flush when both lie on one volume.
    if (!platform::GetFileIdentity(folder, folderIdentity) ||
        (platform::GetFileIdentity(targetFolder, targetIdentity) && targetIdentity.volume == folderIdentity.volume)) {
        return target;
    }
    // The flush stands first so that it runs even when the target's has failed.
    return platform::FlushFileSystemOf(folder) && target;
}

}  // namespace moravel::saving

namespace moravel::saving {

bool LeaveGeneration(const std::string& targetFolder, const std::string& previousToken, bool undone) {
    const std::string folder = SavedGenerationFolder(targetFolder);
    const std::string discard = DiscardFolder(targetFolder);
    const std::string previous = PreviousFolder(targetFolder);
    // What an earlier kill left under this name would be in the way of the rename below.
    platform::RemoveTree(discard);
    // One rename takes the generation away from the name that is read. If it fails, the note and
    // the undo point are still there for another attempt.
    if (platform::IsDirectory(folder) && !platform::ReplaceFile(folder, discard)) return false;
    SavedGeneration setAside;
    std::string why;
    // The folder set aside comes back only when it is finished and carries the expected token;
    // otherwise it stays where it is.
    if (!previousToken.empty() && ReadStateAt(previous, targetFolder, setAside, why) && setAside.done &&
        setAside.token == previousToken) {
        platform::ReplaceFile(previous, folder);
    }
    // The slow removal waits until the names are in order: a kill during it leaves only a discard
    // folder, which the next call clears.
    platform::RemoveTree(discard);
    // The record goes last, so a kill before this point does not lose track of the run. An undo
    // drops its undo point and leaves the note alone.
    if (undone) return RemoveUndoPoint(targetFolder);
    RemovePendingNote();
    return true;
}

}  // namespace moravel::saving
