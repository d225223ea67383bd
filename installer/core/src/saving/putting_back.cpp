// Putting a target back from its generation: the rollback of a failed copy, the recovery of a
// killed run at the next start, and undo; and what keeps an undo from being exact.
#include <set>

#include "platform/encoding.h"
#include "platform/file_metadata.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"
#include "platform/path.h"
#include "platform/private_path.h"
#include "platform/registry.h"
#include "moravel/registry_entries.h"
#include "saved_generation.h"
#include "saving_paths.h"
#include "saving_records.h"

namespace moravel {

using saving::Join;
using saving::ParentOf;

namespace {

bool Missing(const std::string& path) {
    platform::FileMetadata metadata;
    return !platform::GetFileMetadata(path, metadata);
}

bool IsFolderItself(const std::string& path) {
    platform::FileMetadata metadata;
    return platform::GetFileMetadata(path, metadata) && metadata.kind == platform::EntryKind::Folder;
}

// Removes a file or a link of the target (never a folder: that would be the user's).
bool RemoveFile(const std::string& path) {
    if (IsFolderItself(path)) return false;
    platform::RemoveTree(path);
    return Missing(path);
}

// The value as it was before the run: its old type and bytes, or no value when the run created it.
bool PutValueBack(const SavedRegistryValue& value) {
    platform::RootKey root;
    if (!SelectRootKey(value.root, root)) return true;
    platform::RegistryKey key;
    if (!key.Open(root, value.key)) {
        // A key that is gone holds no value the run wrote; one that held an old value comes back.
        return !value.oldValue || (key.Create(root, value.key) && key.SetTypedValue(value.name, *value.oldValue));
    }
    if (value.oldValue ? key.SetTypedValue(value.name, *value.oldValue) : key.DeleteValue(value.name)) return true;
    platform::RegistryValue data;
    return !value.oldValue && !key.QueryTypedValue(value.name, data);
}

}  // namespace

bool RestoreGeneration(const SavedGeneration& generation, std::vector<std::string>& restored,
                       std::vector<std::string>* notes) {
    const std::string& target = generation.target;
    const std::string files = Join(SavedGenerationFolder(target), "files");
    bool ok = true;
    for (const std::string& name : generation.created) {
        const std::string path = Join(target, name);
        if (!saving::ParentStaysInside(target, name)) {
            ok = false;  // never through a link that leads out
            continue;
        }
        if (Missing(path)) continue;
        if (RemoveFile(path)) {
            restored.push_back(name);
        } else {
            ok = false;
        }
    }
    // Folders the run made go before the saved files come back: a folder link the copy replaced
    // by a folder is one of both.
    for (auto folder = generation.folders.rbegin(); folder != generation.folders.rend(); ++folder) {
        const std::string path = Join(target, *folder);
        if (!IsFolderItself(path) || !saving::ParentStaysInside(target, *folder)) continue;
        if (platform::RemoveFolder(path)) {
            restored.push_back(*folder);
        } else {
            ok = false;
        }
    }
    const std::set<std::string> linksNotKept(generation.linksNotKept.begin(), generation.linksNotKept.end());
    std::vector<std::string> savedNames = generation.moved;
    savedNames.insert(savedNames.end(), generation.kept.begin(), generation.kept.end());
    for (const std::string& name : savedNames) {
        const std::string saved = Join(files, name);
        if (Missing(saved)) continue;  // never moved: the target's file is the old one
        const std::string path = Join(target, name);
        const std::string parent = ParentOf(name);
        if (!saving::ParentStaysInside(target, name) || (!Missing(path) && !RemoveFile(path)) ||
            (!parent.empty() && !platform::CreateFolderPath(Join(target, parent)))) {
            ok = false;
            continue;
        }
        std::string notKept;
        if (!saving::PutBack(saved, path, &notKept)) {
            ok = false;
            continue;
        }
        restored.push_back(name);
        if (linksNotKept.count(name) != 0 && notKept.find("hard links") == std::string::npos) {
            notKept = notKept.empty() ? "hard links" : "hard links, " + notKept;
        }
        if (!notKept.empty() && notes != nullptr) notes->push_back(name + ": " + notKept + " not kept");
    }
    {
        // The values and keys go back together: the store is read and written once, not per value.
        platform::RegistryBatch batch;
        // Backwards: a value written twice gets the first one's old value last.
        for (auto value = generation.registry.rbegin(); value != generation.registry.rend(); ++value) {
            ok = PutValueBack(*value) && ok;
        }
        // A run that never finished did not move the remembered folder either; an undone one did,
        // and the folder stays remembered.
        if (generation.remembered && !generation.done) ok = PutValueBack(*generation.remembered) && ok;
        // Deepest first, and only when empty: a key the run made may hold what came later (the
        // remembered folder, another program's values).
        for (auto created = generation.createdKeys.rbegin(); created != generation.createdKeys.rend(); ++created) {
            platform::RootKey root;
            if (SelectRootKey(created->root, root)) platform::DeleteEmptyKey(root, created->key);
        }
        ok = batch.Commit() && ok;
    }
    for (const auto& [folder, time] : generation.folderTimes) {
        const std::string path = Join(target, folder);
        if (folder.empty() || (saving::ParentStaysInside(target, folder) && platform::FolderStaysInside(target, path))) {
            platform::SetWriteTime(path, time);
        }
    }
    // The target as it was is on the disk before the generation that could bring it back goes.
    if (!ok || !saving::FlushTargetAndGeneration(target, restored)) return false;
    return saving::LeaveGeneration(target, generation.previousToken, generation.done);
}

std::vector<std::string> UndoObstacles(const SavedGeneration& generation) {
    const std::string& target = generation.target;
    std::vector<std::string> obstacles;
    std::set<std::string> brought;
    for (const std::vector<std::string>* names : {&generation.created, &generation.folders, &generation.moved, &generation.kept}) {
        for (const std::string& name : *names) {
            brought.insert(name);
            if (!saving::ParentStaysInside(target, name)) obstacles.push_back(name + ": a link leads out of the target");
        }
    }
    for (const WrittenStamp& stamp : generation.stamps) {
        const WrittenStamp now = saving::StampOf(target, stamp.name);
        if (now.present != stamp.present || now.size != stamp.size || now.modified != stamp.modified) {
            obstacles.push_back(stamp.name + ": changed since the upgrade");
        }
    }
    const std::string files = Join(SavedGenerationFolder(target), "files");
    for (const std::string& name : generation.moved) {
        if (Missing(Join(files, name))) obstacles.push_back(name + ": its saved copy is missing");
    }
    for (const std::string& folder : generation.folders) {
        if (!IsFolderItself(Join(target, folder))) continue;
        for (const platform::FindEntry& entry : platform::FolderEntries(Join(target, folder))) {
            if (brought.count(folder + platform::PathSeparator() + entry.name) == 0) {
                obstacles.push_back(folder + ": holds files the upgrade did not bring");
                break;
            }
        }
    }
    return obstacles;
}

std::optional<std::string> RecoverInterruptedRun(std::vector<std::string>& restored, std::string* problem) {
    if (problem != nullptr) problem->clear();
    const auto say = [&](const std::string& text) {
        if (problem != nullptr) *problem = text;
    };
    PendingNote note;
    std::string why;
    if (!saving::ReadPendingNote(note, why)) {
        if (why.empty()) return std::nullopt;
        saving::SetPendingNoteAside();
        say("the note of a killed run is refused (" + why + "): nothing was put back; it is kept as pending-run.refused");
        return std::nullopt;
    }
    const std::string folder = SavedGenerationFolder(note.target);
    SavedGeneration generation;
    if (saving::ReadStateAt(folder, note.target, generation, why) && generation.token == note.token) {
        if (generation.done) {
            // Killed after the state said so: the rest of marking it done.
            saving::SetUndoPoint(note.target, generation.token);
            platform::RemoveTree(saving::PreviousFolder(note.target));
            saving::RemovePendingNote();
            return std::nullopt;
        }
        if (RestoreGeneration(generation, restored)) return note.target;
        say("a run killed before it ended could not be put back in " + platform::AnsiToUtf8(note.target) +
            "; the next start tries again (the saved files stay in " + platform::AnsiToUtf8(folder) + ")");
        return std::nullopt;
    }
    if (!why.empty()) {
        saving::SetPendingNoteAside();
        say("the killed run of " + platform::AnsiToUtf8(note.target) + " is not put back: " + why);
        return std::nullopt;
    }
    if (!generation.token.empty()) {
        // Killed before it set the finished generation aside: that one is still in place.
        if (generation.token == note.previousToken) {
            saving::RemovePendingNote();
            return std::nullopt;
        }
        saving::SetPendingNoteAside();
        say("the note of a killed run names " + platform::AnsiToUtf8(note.target) +
            ", whose saved state that run did not write: nothing was put back");
        return std::nullopt;
    }
    // Killed before its state was in place: the target is as it was; a generation folder the run
    // began goes, the one it set aside comes back.
    if (platform::IsDirectory(folder) && !platform::OnlyThisUserMayChange(folder)) {
        saving::SetPendingNoteAside();
        say("the killed run of " + platform::AnsiToUtf8(note.target) + " is not put back: another user owns " +
            platform::AnsiToUtf8(folder));
        return std::nullopt;
    }
    saving::LeaveGeneration(note.target, note.previousToken, false);
    return std::nullopt;
}

std::optional<std::string> PendingRecoveryTarget() {
    PendingNote note;
    std::string why;
    if (!saving::ReadPendingNote(note, why)) return std::nullopt;
    SavedGeneration generation;
    if (!saving::ReadStateAt(SavedGenerationFolder(note.target), note.target, generation, why) ||
        generation.token != note.token || generation.done) {
        return std::nullopt;
    }
    return note.target;
}

}  // namespace moravel
