/*
 * Keeps what an upgrade run replaces in a folder beside the target, so that the run can be put
 * back after a failure, a kill or an undo. PlanSaving turns the plan into lists, BeginSaving
 * writes them to disk with a pending note in the user's state folder and only then moves files,
 * KeepBeforeChange copies files that are changed in place, and MarkDone closes the generation.
 * RestoreGeneration works from the same lists, and RecoverInterruptedRun reaches it through the
 * note at a later start. The state must be on disk before the target changes, since a later start
 * has nothing else to go by.
 */
#include "saved_generation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/durable_file.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "registry_entries.h"

namespace moravel {

namespace {

constexpr char kStateName[] = "state.txt";

// At least one character is left, so "/" stays "/", while on Windows "C:\" becomes "C:";
// SavedGenerationFolder tests for both forms of a root.
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && platform::EndsWithSeparator(folder)) folder.pop_back();
    return folder;
}

std::string Join(const std::string& folder, const std::string& relative) {
    return platform::WithTrailingSeparator(folder) + platform::NativePath(relative);
}

std::string ParentOf(const std::string& relative) {
    const std::size_t at = platform::LastSeparatorPosition(relative);
    return at == std::string::npos ? std::string() : relative.substr(0, at);
}

std::string MoravelStateFolder() {
    const std::string base = platform::UserStateFolder();
    return base.empty() ? std::string() : Join(base, platform::PathSeparator() == '\\' ? "Moravel" : "moravel");
}

std::string PendingNotePath() {
    const std::string folder = MoravelStateFolder();
    return folder.empty() ? std::string() : Join(folder, "pending-run");
}

// Creates `folder` with every missing level above it.
bool CreateFolders(const std::string& folder) {
    if (folder.empty() || platform::IsDirectory(folder)) return true;
    const std::size_t at = platform::LastSeparatorPosition(folder);
    if (at != std::string::npos && at > 0 && !CreateFolders(folder.substr(0, at))) return false;
    return platform::CreateFolder(folder);
}

void RemoveTree(const std::string& path) {
    // A link to a folder is removed as a link; walking into it would delete files outside the
    // tree.
    if (!platform::IsDirectory(path) || platform::IsLink(path)) {
        platform::SetReadOnly(path, false);
        platform::Unlink(path);
        return;
    }
    for (const platform::FindEntry& entry : platform::FolderEntries(path)) RemoveTree(Join(path, entry.name));
    platform::RemoveFolder(path);
}

// Moves a file, read-only ones included; across volumes by a copy that keeps bytes and times.
bool MoveFile(const std::string& from, const std::string& to) {
    if (platform::ReplaceFile(from, to)) return true;
    const bool readOnly = platform::IsReadOnly(from);
    if (!platform::CopyOneFile(from, to)) return false;
    platform::SetReadOnly(from, false);
    if (platform::Unlink(from)) return true;
    platform::SetReadOnly(from, readOnly);
    return false;
}

// The value as it was before the run: its old text, or no value when the run created it.
bool PutValueBack(const SavedRegistryValue& value) {
    platform::RootKey root;
    if (!SelectRootKey(value.root, root)) return true;
    platform::RegistryKey key;
    if (!key.Open(root, value.key)) return !value.oldValue;  // a key that is gone holds no value the run wrote
    if (value.oldValue ? key.SetString(value.name, *value.oldValue) : key.DeleteValue(value.name)) return true;
    // A failed delete still counts as done when the value cannot be read: a run that stopped early
    // may never have written it.
    std::string data;
    return !value.oldValue && !key.QueryValue(value.name, data);
}

// Splits at the first three tabs into root, key and name; the remainder is the old value, tabs
// included. "=" alone means an old empty text and "-" means no value. `ok` is only set to false
// here, so the caller starts it as true.
SavedRegistryValue RegistryLine(const std::string& rest, bool& ok) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t tab = rest.find('\t', from);
        if (tab == std::string::npos) {
            ok = false;
            return {};
        }
        fields.push_back(rest.substr(from, tab - from));
        from = tab + 1;
    }
    const std::string old = rest.substr(from);
    return {fields[0], fields[1], fields[2], old.rfind('=', 0) == 0 ? std::optional<std::string>(old.substr(1)) : std::nullopt};
}

void WriteRegistryLine(std::ostream& out, const char* word, const SavedRegistryValue& value) {
    out << word << ' ' << value.root << '\t' << value.key << '\t' << value.name << '\t'
        << (value.oldValue ? "=" + *value.oldValue : std::string("-")) << '\n';
}

// Written durably: a kill or a power loss leaves the old state or the new one, never a part.
bool WriteState(const SavedGeneration& generation) {
    const std::string folder = SavedGenerationFolder(generation.target);
    if (!CreateFolders(folder)) return false;
    // Each line is a word, a space and the rest, the form ReadGeneration splits. A new kind of
    // line needs a branch there too, since unknown words are skipped without an error.
    std::ostringstream out;
    out << "status " << (generation.done ? "done" : "running") << '\n' << "target " << generation.target << '\n';
    for (const std::string& name : generation.moved) out << "moved " << name << '\n';
    for (const std::string& name : generation.kept) out << "kept " << name << '\n';
    for (const std::string& name : generation.created) out << "created " << name << '\n';
    for (const std::string& name : generation.folders) out << "folder " << name << '\n';
    for (const auto& [name, time] : generation.folderTimes) out << "time " << time << ' ' << name << '\n';
    for (const SavedRegistryValue& value : generation.registry) WriteRegistryLine(out, "registry", value);
    if (generation.remembered) WriteRegistryLine(out, "remembered", *generation.remembered);
    for (const SavedRegistryKey& key : generation.createdKeys) out << "newkey " << key.root << '\t' << key.key << '\n';
    return platform::WriteFileDurably(Join(folder, kStateName), out.str());
}

bool WritePendingNote(const std::string& target) {
    const std::string path = PendingNotePath();
    if (path.empty() || !CreateFolders(MoravelStateFolder())) return false;
    return platform::WriteFileDurably(path, target + '\n');
}

void RemovePendingNote(const std::string& target) {
    const std::string path = PendingNotePath();
    std::ifstream in(path, std::ios::binary);
    std::string noted;
    // The note goes only when it names this target, so finishing here does not erase the note of a
    // run on another folder.
    if (in && std::getline(in, noted) && noted == target) {
        in.close();
        platform::Unlink(path);
    }
}


// The keys of `path` (each level from the top) that do not exist yet, added to `keys` once each.
void RecordMissingKeys(const std::string& rootName, const std::string& path, std::vector<SavedRegistryKey>& keys,
                       std::set<std::string>& seen) {
    platform::RootKey root;
    if (!SelectRootKey(rootName, root)) return;
    std::string level;
    std::size_t from = 0;
    // "Software\A\B" is tried as "Software", "Software\A" and "Software\A\B". Parents therefore
    // enter `keys` before their children, and RestoreGeneration relies on that when it deletes
    // them backwards.
    while (from <= path.size()) {
        std::size_t end = platform::FindChar(path, '\\', from);
        if (end == platform::npos) end = path.size();
        level = path.substr(0, end);
        from = end + 1;
        if (level.empty() || level.back() == '\\') continue;
        // Registry key names ignore case, so the upper-case form keeps "Software\A" and
        // "SOFTWARE\a" from being listed twice; the list keeps the first spelling.
        const std::string id = rootName + "\\" + platform::ToUpper(level);
        if (seen.count(id) != 0) continue;
        platform::RegistryKey key;
        if (key.Open(root, level)) continue;
        seen.insert(id);
        keys.push_back({rootName, level});
    }
}

}  // namespace

// A sibling of the target normally lies on the same volume, so files can be moved there by
// renaming instead of copying. "D:\App\" gives "D:\App.moravel-saved".
std::string SavedGenerationFolder(const std::string& targetFolder) {
    const std::string target = WithoutTrailingSeparator(targetFolder);
    // A drive or file-system root has no sibling: its generation lives in the user's state folder.
    if (target.empty() || platform::EndsWithSeparator(target) || target.back() == ':') {
        return Join(MoravelStateFolder(), "root.moravel-saved");
    }
    return target + ".moravel-saved";
}

// Changes nothing itself, but must be called before the run does: missing keys, the remembered
// folder's old value and the folder times are read here from the target and the registry as they
// stand.
SavedGeneration PlanSaving(const UpgradePlan& plan) {
    SavedGeneration generation;
    generation.target = plan.targetFolder;
    // Adding or removing an entry changes the write time of the folder that holds it, so the
    // parents of the listed names are collected. The empty name is the target folder itself,
    // included from the start.
    std::set<std::string> touchedFolders{""};
    const auto touch = [&](const std::string& name) { touchedFolders.insert(ParentOf(name)); };
    const std::string layout = platform::NativePath("TOOLBARS\\BarInfo.txt");
    bool layoutChanged = false;
    std::set<std::string> recordedKeys;
    const platform::RegistrySnapshot snapshot;  // which keys exist: one read of the store
    for (const PlanAction& action : plan.actions) {
        const std::string name = platform::NativePath(action.path);
        switch (action.undo) {
            case UndoKind::None:
                break;
            case UndoKind::RestoreMoved:
                generation.moved.push_back(name);
                touch(name);
                break;
            case UndoKind::RemoveFile:
                generation.created.push_back(name);
                touch(name);
                break;
            case UndoKind::RemoveFolder:
                generation.folders.push_back(name);
                touch(name);
                break;
            case UndoKind::RestoreKept:
                // The toolbar merge changes the layout file, whatever line it adds.
                if (action.phase == PlanPhase::Toolbar) {
                    // Several toolbar actions may change the one layout file, so only a flag is
                    // set here and the file is listed once after the loop.
                    layoutChanged = true;
                } else {
                    generation.kept.push_back(name);
                    touch(name);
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
                std::string data;
                if (SelectRootKey(action.root, root) && key.Open(root, action.key) && key.QueryValue(action.name, data)) {
                    remembered.oldValue = data.substr(0, data.find('\0'));
                }
                generation.remembered = std::move(remembered);
                RecordMissingKeys(action.root, action.key, generation.createdKeys, recordedKeys);
                break;
            }
        }
    }
    if (layoutChanged) {
        generation.kept.push_back(layout);
        touch(layout);
    }
    // A folder whose time cannot be read is left out. Sorting by length is enough for the order
    // below, as a path is longer than its parent's: "A\B" comes before "A", and "A" before "".
    for (const std::string& folder : touchedFolders) {
        std::int64_t time = 0;
        if (platform::GetWriteTime(Join(plan.targetFolder, folder), time)) generation.folderTimes.emplace_back(folder, time);
    }
    // Deepest first: a folder's time is set after its children's entries changed back.
    std::sort(generation.folderTimes.begin(), generation.folderTimes.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return generation;
}

bool BeginSaving(const SavedGeneration& generation) {
    const std::string folder = SavedGenerationFolder(generation.target);
    // One generation: the last upgrade's is set aside until this run has finished, so that a
    // failed run that is put back leaves it to undo as before.
    const std::string previous = folder + ".previous";
    if (!platform::IsDirectory(folder) && platform::IsDirectory(previous)) {
        platform::ReplaceFile(previous, folder);  // a start killed while setting it aside
    }
    RemoveTree(previous);
    // An old folder that cannot be renamed is given up. Its files must not mix with the new ones,
    // because KeepBeforeChange takes an existing saved file as already kept.
    if (platform::IsDirectory(folder) && !platform::ReplaceFile(folder, previous)) RemoveTree(folder);
    // State first, note second, moves last. A kill between the first two leaves the target
    // untouched, and a kill during the moves leaves both the note and the lists to recover from.
    // On failure the set-aside generation stays under ".previous" until a later BeginSaving
    // renames it back.
    if (!WriteState(generation) || !WritePendingNote(generation.target)) {
        RemoveTree(folder);
        return false;
    }
    const std::string files = Join(folder, "files");
    for (const std::string& name : generation.moved) {
        const std::string saved = Join(files, name);
        if (!CreateFolders(ParentOf(saved)) || !MoveFile(Join(generation.target, name), saved)) {
            // The lists name every planned file, so the restore puts back those moved before the
            // failure and passes over the rest. The restored names are dropped; the caller only
            // gets false.
            std::vector<std::string> restored;
            RestoreGeneration(generation, restored);
            return false;
        }
    }
    return true;
}

bool UpdateSaving(const SavedGeneration& generation) { return WriteState(generation); }

bool KeepBeforeChange(const std::string& targetFolder, const std::string& relative) {
    const std::string saved = Join(Join(SavedGenerationFolder(targetFolder), "files"), relative);
    const std::string source = Join(targetFolder, relative);
    // The first copy wins: a second call after a change would otherwise replace the old bytes with
    // changed ones. A missing source has nothing to keep and counts as success.
    if (platform::PathExists(saved) || !platform::PathExists(source)) return true;
    // Copied beside and renamed: a kill never leaves half a file to be put back.
    const std::string partial = saved + ".part";
    return CreateFolders(ParentOf(saved)) && platform::CopyOneFile(source, partial) &&
           platform::ReplaceFile(partial, saved);
}

bool MarkDone(const std::string& targetFolder) {
    SavedGeneration generation;
    if (!ReadGeneration(targetFolder, generation)) return false;
    generation.done = true;
    if (!WriteState(generation)) return false;
    // With "done" on disk the run is no longer one to recover, so the earlier generation and the
    // note can go. If a kill leaves the note behind, RecoverInterruptedRun finds a finished
    // generation and deletes only the note.
    RemoveTree(SavedGenerationFolder(targetFolder) + ".previous");
    RemovePendingNote(generation.target);
    return true;
}

bool ReadGeneration(const std::string& targetFolder, SavedGeneration& generation) {
    std::ifstream in(Join(SavedGenerationFolder(targetFolder), kStateName), std::ios::binary);
    // A missing file leaves `generation` as it was, but a malformed registry or key line further
    // down returns false with it partly filled, so its content counts only when the result is
    // true.
    if (!in) return false;
    generation = SavedGeneration{};
    generation.target = targetFolder;
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space splits, so "moved My File.txt" gives the word "moved" and the name
        // "My File.txt".
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (word == "status") {
            generation.done = rest == "done";
        } else if (word == "target") {
            generation.target = rest;
        } else if (word == "moved") {
            generation.moved.push_back(rest);
        } else if (word == "kept") {
            generation.kept.push_back(rest);
        } else if (word == "created") {
            generation.created.push_back(rest);
        } else if (word == "folder") {
            generation.folders.push_back(rest);
        } else if (word == "time") {
            const std::size_t gap = rest.find(' ');
            const std::string name = gap == std::string::npos ? std::string() : rest.substr(gap + 1);
            // strtoll stops at the space: "1700 TOOLBARS" gives 1700 and "TOOLBARS", while "1700 "
            // gives 1700 and the empty name of the target folder.
            generation.folderTimes.emplace_back(name, std::strtoll(rest.c_str(), nullptr, 10));
        } else if (word == "registry" || word == "remembered") {
            bool ok = true;
            SavedRegistryValue value = RegistryLine(rest, ok);
            if (!ok) return false;
            if (word == "registry") {
                generation.registry.push_back(std::move(value));
            } else {
                generation.remembered = std::move(value);
            }
        } else if (word == "newkey") {
            const std::size_t tab = rest.find('\t');
            if (tab == std::string::npos) return false;
            generation.createdKeys.push_back({rest.substr(0, tab), rest.substr(tab + 1)});
        }
    }
    return true;
}

bool RestoreGeneration(const SavedGeneration& generation, std::vector<std::string>& restored) {
    const std::string& target = generation.target;
    const std::string files = Join(SavedGenerationFolder(target), "files");
    bool ok = true;
    // Created files go first, so that they no longer fill the folders removed further down. Absent
    // names are passed over, which lets this work after a run that stopped partway and again after
    // an incomplete restore.
    for (const std::string& name : generation.created) {
        const std::string path = Join(target, name);
        if (!platform::PathExists(path)) continue;
        platform::SetReadOnly(path, false);
        if (platform::Unlink(path)) {
            restored.push_back(name);
        } else {
            ok = false;
        }
    }
    std::vector<std::string> savedNames = generation.moved;
    savedNames.insert(savedNames.end(), generation.kept.begin(), generation.kept.end());
    for (const std::string& name : savedNames) {
        const std::string saved = Join(files, name);
        if (!platform::PathExists(saved)) continue;  // never moved: the target's file is the old one
        const std::string path = Join(target, name);
        // The run's own file is cleared away, read-only or not, to free the name. The saved one
        // stays under `files` until MoveFile has placed it, so a later restore can try again.
        if (platform::PathExists(path)) {
            platform::SetReadOnly(path, false);
            platform::Unlink(path);
        }
        if (MoveFile(saved, path)) {
            restored.push_back(name);
        } else {
            ok = false;
        }
    }
    for (auto folder = generation.folders.rbegin(); folder != generation.folders.rend(); ++folder) {
        const std::string path = Join(target, *folder);
        if (!platform::IsDirectory(path)) continue;
        if (platform::RemoveFolder(path)) {
            restored.push_back(*folder);
        } else {
            ok = false;
        }
    }
    // The values and keys go back together: the store is read and written once, not per value.
    platform::RegistryBatch batch;
    // Backwards: a value written twice gets the first one's old value last.
    for (auto value = generation.registry.rbegin(); value != generation.registry.rend(); ++value) {
        // PutValueBack stands left of the && so that each value is tried even after an earlier one
        // failed.
        ok = PutValueBack(*value) && ok;
    }
    // A run that never finished did not move the remembered folder either; an undone one did, and
    // the folder stays remembered.
    if (generation.remembered && !generation.done) ok = PutValueBack(*generation.remembered) && ok;
    // Deepest first, and only when empty: a key the run made may hold what came later (the
    // remembered folder, another program's values).
    for (auto created = generation.createdKeys.rbegin(); created != generation.createdKeys.rend(); ++created) {
        platform::RootKey root;
        if (SelectRootKey(created->root, root)) platform::DeleteEmptyKey(root, created->key);
    }
    ok = batch.Commit() && ok;
    // Times come after the file and folder steps, since those change the time of the parent
    // folder. A time that cannot be set does not make the restore fail.
    for (const auto& [folder, time] : generation.folderTimes) {
        platform::SetWriteTime(Join(target, folder), time);
    }
    // After a partial failure the state, the remaining saved files and the note are kept for
    // another attempt. Otherwise the folder is removed first, because ".previous" takes over its
    // name and the upgrade before this one can be undone again.
    if (ok) {
        const std::string folder = SavedGenerationFolder(target);
        RemoveTree(folder);
        if (platform::IsDirectory(folder + ".previous")) platform::ReplaceFile(folder + ".previous", folder);
        RemovePendingNote(target);
    }
    return ok;
}

std::optional<std::string> RecoverInterruptedRun(std::vector<std::string>& restored) {
    const std::string note = PendingNotePath();
    std::ifstream in(note, std::ios::binary);
    std::string target;
    if (note.empty() || !in || !std::getline(in, target)) return std::nullopt;
    in.close();
    SavedGeneration generation;
    if (!ReadGeneration(target, generation) || generation.done) {
        platform::Unlink(note);  // nothing unfinished there any more
        return std::nullopt;
    }
    // The result is not passed on: the target is returned even when something could not be put
    // back. In that case the note stays, and the next start tries again.
    RestoreGeneration(generation, restored);
    return target;
}

}  // namespace moravel
