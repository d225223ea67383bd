#include "saved_generation.h"

#include <algorithm>
#include <set>

#include "platform/file_metadata.h"
#include "platform/file_system.h"
#include "platform/folder_tree.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/random_token.h"
#include "platform/state_folder.h"
#include "platform/registry.h"
#include "moravel/registry_entries.h"
#include "saving_paths.h"
#include "saving_records.h"

namespace moravel {

using saving::Join;
using saving::ParentOf;

namespace {

// The keys of `path` (each level from the top) that do not exist yet, added to `keys` once each.
void RecordMissingKeys(const std::string& rootName, const std::string& path, std::vector<SavedRegistryKey>& keys,
                       std::set<std::string>& seen) {
    platform::RootKey root;
    if (!SelectRootKey(rootName, root)) return;
    std::string level;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t end = platform::FindChar(path, '\\', from);
        if (end == platform::npos) end = path.size();
        level = path.substr(0, end);
        from = end + 1;
        if (level.empty() || level.back() == '\\') continue;
        const std::string id = rootName + "\\" + platform::ToUpper(level);
        if (seen.count(id) != 0) continue;
        platform::RegistryKey key;
        if (key.Open(root, level)) continue;
        seen.insert(id);
        keys.push_back({rootName, level});
    }
}

// The generation folder in place when a run begins becomes ".previous" only when it is a finished
// run's that this program wrote; anything else under that name is removed, never adopted.
std::string SetPreviousAside(const std::string& targetFolder) {
    const std::string folder = SavedGenerationFolder(targetFolder);
    platform::RemoveTree(saving::PreviousFolder(targetFolder));
    platform::RemoveTree(saving::DiscardFolder(targetFolder));
    SavedGeneration previous;
    std::string why;
    if (saving::ReadStateAt(folder, targetFolder, previous, why) && previous.done &&
        saving::TrustedGeneration(previous) && platform::ReplaceFile(folder, saving::PreviousFolder(targetFolder))) {
        return previous.token;
    }
    platform::RemoveTree(folder);
    return {};
}

}  // namespace

bool SavedGeneration::ChangesNothing() const {
    return moved.empty() && kept.empty() && created.empty() && folders.empty() && registry.empty() &&
           createdKeys.empty();
}

std::string SavedGenerationFolder(const std::string& targetFolder) {
    std::string target = targetFolder;
    while (target.size() > 1 && platform::EndsWithSeparator(target)) target.pop_back();
    // A drive or file-system root has no sibling: its generation lives in the user's state folder.
    if (target.empty() || platform::EndsWithSeparator(target) || target.back() == ':') {
        const std::string state = platform::ProgramStateFolder("Moravel");
        return state.empty() ? std::string() : Join(state, "root.moravel-saved");
    }
    return target + ".moravel-saved";
}

SavedGeneration PlanSaving(const UpgradePlan& plan) {
    SavedGeneration generation;
    generation.target = plan.targetFolder;
    std::set<std::string> touchedFolders{""};
    const auto touch = [&](const std::string& name) { touchedFolders.insert(ParentOf(name)); };
    const std::string layout = platform::NativePath("TOOLBARS\\BarInfo.txt");
    bool layoutChanged = false;
    std::set<std::string> recordedKeys, createdNames;
    std::vector<std::string> kept;
    const platform::RegistrySnapshot snapshot;  // which keys exist: one read of the store
    // The saving never reaches through a link that leads out of the target. The copy puts a
    // folder in the place of such a link: the link itself is saved (and put back as a link), and
    // what the run writes below it counts as new.
    const auto reachable = [&](const std::string& name) { return saving::ParentStaysInside(plan.targetFolder, name); };
    std::set<std::string> outwardFolders, madeFolders;
    const auto belowOutwardLink = [&](const std::string& name) {
        const std::string link = saving::OutwardLinkAbove(plan.targetFolder, name);
        if (link.empty()) return false;
        if (outwardFolders.insert(link).second) {
            generation.moved.push_back(link);
            touch(link);
        }
        // The link's place and each level below it up to the name's folder: folders the copy makes.
        const std::string parent = ParentOf(name);
        for (std::size_t end = link.size();;) {
            const std::string level = parent.substr(0, end);
            if (madeFolders.insert(level).second) generation.folders.push_back(level);
            if (end >= parent.size()) break;
            end = platform::FindChar(parent, platform::PathSeparator(), end + 1);
            if (end == platform::npos) end = parent.size();
        }
        return true;
    };
    for (const PlanAction& action : plan.actions) {
        const std::string name = platform::NativePath(action.path);
        switch (action.undo) {
            case UndoKind::None:
                break;
            case UndoKind::RestoreMoved:
                if (!reachable(name)) {
                    if (belowOutwardLink(name)) generation.created.push_back(name);
                    break;
                }
                generation.moved.push_back(name);
                touch(name);
                break;
            case UndoKind::RemoveFile:
                if (!reachable(name) && !belowOutwardLink(name)) break;
                generation.created.push_back(name);
                createdNames.insert(name);
                touch(name);
                break;
            case UndoKind::RemoveFolder:
                if (!reachable(name) && !belowOutwardLink(name)) break;
                generation.folders.push_back(name);
                touch(name);
                break;
            case UndoKind::RestoreKept:
                // The toolbar merge changes the layout file, whatever line it adds.
                if (action.phase == PlanPhase::Toolbar) {
                    layoutChanged = true;
                } else if (reachable(name)) {
                    kept.push_back(name);
                }
                break;
            case UndoKind::RegistryValue:
                generation.registry.push_back({action.root, action.key, action.name, action.oldValue});
                RecordMissingKeys(action.root, action.key, generation.createdKeys, recordedKeys);
                break;
            case UndoKind::Remembered: {
                // Put back when the run is; an undo keeps it (the folder stays remembered), but a
                // key made for it that ends up empty goes.
                SavedRegistryValue remembered{action.root, action.key, action.name, std::nullopt};
                platform::RootKey root;
                platform::RegistryKey key;
                platform::RegistryValue value;
                if (SelectRootKey(action.root, root) && key.Open(root, action.key) && key.QueryTypedValue(action.name, value)) {
                    remembered.oldValue = std::move(value);
                }
                generation.remembered = std::move(remembered);
                RecordMissingKeys(action.root, action.key, generation.createdKeys, recordedKeys);
                break;
            }
        }
    }
    if (layoutChanged && reachable(layout)) kept.push_back(layout);
    // A file the run brings and a later step changes or deletes was not there before: undo
    // removes it, it is never "restored".
    for (const std::string& name : kept) {
        if (createdNames.count(name) != 0) continue;
        generation.kept.push_back(name);
        touch(name);
    }
    for (const std::string& folder : touchedFolders) {
        std::int64_t time = 0;
        if (platform::GetWriteTime(Join(plan.targetFolder, folder), time)) generation.folderTimes.emplace_back(folder, time);
    }
    // Deepest first: a folder's time is set after its children's entries changed back.
    std::sort(generation.folderTimes.begin(), generation.folderTimes.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return generation;
}

// The swap of generations, and what a kill after each step leaves for the next start (whose
// recovery reads the note; see putting_back.cpp):
//  1. The note (this run's token T, the token P of the finished generation in place, the target)
//     is written. Killed here: the generation in place is P's and T wrote nothing: the note goes.
//  2. A stale ".previous" and ".discard" are removed; P's generation is renamed ".previous"
//     (anything else in its place is removed). Killed here: no generation, ".previous" is P's:
//     renamed back.
//  3. T's state (running, previous P) is written into a new generation folder. Killed before it is
//     in place: a generation folder without T's state: removed, ".previous" renamed back.
//  4. The replaced files are moved in. Killed from here on: T's state says running: the target is
//     put back, then ".previous" renamed back (RestoreGeneration).
//  MarkDone: 5. every write flushed, T's state written "done" with the stamps of what the run
//     wrote. Killed here: the recovery sees T done and finishes 6 to 8. 6. T becomes the target's
//     undo point. 7. ".previous" is removed. 8. The note is removed.
namespace {

platform::RetryNote NoteFor(const RetryJournal& retries, const std::string& relative) {
    if (!retries) return {};
    return [&retries, relative](int retry, const std::string& why) { retries(relative, retry, why); };
}

}  // namespace

bool BeginSaving(SavedGeneration& generation, const RetryJournal& retries) {
    const std::string& target = generation.target;
    const std::string folder = SavedGenerationFolder(target);
    if (folder.empty()) return false;
    PendingNote waiting;
    std::string why;
    // A killed run that could not be put back yet keeps its note: no other run may take its place.
    if (saving::ReadPendingNote(waiting, why)) return false;
    generation.token = platform::RandomToken();
    if (generation.token.empty()) return false;
    generation.done = false;
    generation.stamps.clear();
    generation.linksNotKept.clear();
    SavedGeneration inPlace;
    generation.previousToken.clear();
    if (saving::ReadStateAt(folder, target, inPlace, why) && inPlace.done && saving::TrustedGeneration(inPlace)) {
        generation.previousToken = inPlace.token;
    }
    if (!saving::WritePendingNote({generation.token, generation.previousToken, target})) return false;
    if (SetPreviousAside(target) != generation.previousToken || !saving::WriteStateAt(folder, generation)) {
        std::vector<std::string> restored;
        RestoreGeneration(generation, restored);
        return false;
    }
    const std::string files = Join(folder, "files");
    for (const std::string& name : generation.moved) {
        const std::string saved = Join(files, name);
        std::string notKept;
        if (!saving::ParentStaysInside(target, name) || !saving::CreatePrivateFolder(ParentOf(saved)) ||
            !saving::SaveAside(Join(target, name), saved, saving::PartialPath(target), &notKept, NoteFor(retries, name))) {
            std::vector<std::string> restored;
            RestoreGeneration(generation, restored);
            return false;
        }
        if (notKept.find("hard links") != std::string::npos) generation.linksNotKept.push_back(name);
    }
    // Rarely (a generation on another volume and a file with several names): said in the state.
    if (!generation.linksNotKept.empty()) saving::WriteStateAt(folder, generation);
    return true;
}

bool UpdateSaving(const SavedGeneration& generation) {
    return saving::WriteStateAt(SavedGenerationFolder(generation.target), generation);
}

bool KeepBeforeChange(const std::string& targetFolder, const std::string& relative, const RetryJournal& retries) {
    const std::string saved = Join(Join(SavedGenerationFolder(targetFolder), "files"), relative);
    const std::string source = Join(targetFolder, relative);
    platform::FileMetadata metadata;
    if (platform::GetFileMetadata(saved, metadata) || !platform::GetFileMetadata(source, metadata)) return true;
    if (!saving::ParentStaysInside(targetFolder, relative) || !saving::CreatePrivateFolder(ParentOf(saved))) return false;
    // The original itself goes aside (owner, mode, hard links stay with it); the step works on a
    // copy. A kill before the copy is back leaves the file saved, and the recovery puts it back.
    // The copy is made in the generation and renamed into place: a kill never leaves a part of
    // it in the target.
    if (platform::ReplaceFileRetrying(source, saved, NoteFor(retries, relative))) {
        if (saving::SaveCopy(saved, source, saving::PartialPath(targetFolder), nullptr)) return true;
        platform::ReplaceFile(saved, source);
        return false;
    }
    if (platform::LastFailureIsBriefHold()) return false;  // held still: a copy would not be the file in use
    // Another volume: a copy, which cannot keep the file's other names; the state says so (rare
    // enough to rewrite it).
    std::string notKept;
    if (!saving::SaveCopy(source, saved, saving::PartialPath(targetFolder), &notKept)) return false;
    SavedGeneration generation;
    if (metadata.linkCount > 1 && ReadGeneration(targetFolder, generation)) {
        generation.linksNotKept.push_back(relative);
        return saving::WriteStateAt(SavedGenerationFolder(targetFolder), generation);
    }
    return true;
}

bool MarkDone(const std::string& targetFolder) {
    SavedGeneration generation;
    if (!ReadGeneration(targetFolder, generation) || generation.done) return false;
    if (generation.ChangesNothing()) {
        // Nothing to undo in this run: the previous undo point stays.
        return saving::LeaveGeneration(targetFolder, generation.previousToken, false);
    }
    for (const std::vector<std::string>* names : {&generation.created, &generation.moved, &generation.kept}) {
        for (const std::string& name : *names) generation.stamps.push_back(saving::StampOf(targetFolder, name));
    }
    // Done means on the disk: what the run wrote first, then the state that says so.
    std::vector<std::string> written;
    for (const WrittenStamp& stamp : generation.stamps) written.push_back(stamp.name);
    if (!saving::FlushTargetAndGeneration(targetFolder, written)) return false;
    generation.done = true;
    if (!saving::WriteStateAt(SavedGenerationFolder(targetFolder), generation) ||
        !saving::SetUndoPoint(targetFolder, generation.token)) {
        return false;
    }
    platform::RemoveTree(saving::PreviousFolder(targetFolder));
    saving::RemovePendingNote();
    return true;
}

bool ReadGeneration(const std::string& targetFolder, SavedGeneration& generation, std::string* refusal) {
    std::string why;
    const bool read = saving::ReadStateAt(SavedGenerationFolder(targetFolder), targetFolder, generation, why);
    if (read && !saving::TrustedGeneration(generation)) why = "the saved state was not written by this program's run";
    if (refusal != nullptr) *refusal = read && why.empty() ? std::string() : why;
    return read && why.empty();
}

}  // namespace moravel
