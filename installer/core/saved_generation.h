#pragma once
// The saved generation of a target folder: what an upgrade replaces, deletes or changes in place,
// kept so that a failed run, a killed run or an undo can put the previous release back. It lives
// beside the target, in "<target>.moravel-saved" (same volume: saving a replaced file is a rename),
// with a state file that says what the run was going to change and whether it finished.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "upgrade_plan.h"

namespace moravel {

struct SavedRegistryValue {
    std::string root;  // root key name, as in RootKeyTable
    std::string key;
    std::string name;
    std::optional<std::string> oldValue;  // none: the run created the value
};

// A registry key the run creates: removed again, once empty, when the run is put back or undone.
struct SavedRegistryKey {
    std::string root;  // root key name, as in RootKeyTable
    std::string key;
};

struct SavedGeneration {
    bool done = false;   // the run finished: kept for undo; otherwise a run that never ended
    std::string target;  // the target folder as the run was given it
    std::vector<std::string> moved;    // moved into the generation before the copy (replaced files)
    std::vector<std::string> kept;     // copied into the generation before their step changes them
    std::vector<std::string> created;  // files the run brings that the target lacked
    std::vector<std::string> folders;  // folders the run creates, parents first
    std::vector<std::pair<std::string, std::int64_t>> folderTimes;  // write times of touched folders
    std::vector<SavedRegistryValue> registry;
    // The remembered folder before the run: put back with a run that never finished, kept by undo.
    std::optional<SavedRegistryValue> remembered;
    std::vector<SavedRegistryKey> createdKeys;  // every level the run adds, parents first
};

// "<target>.moravel-saved": beside the target folder, never inside it or the package.
std::string SavedGenerationFolder(const std::string& targetFolder);

// What a run of `plan` must save; reads the target's folder times and which registry keys exist,
// changes nothing.
SavedGeneration PlanSaving(const UpgradePlan& plan);

// Drops the previous generation of the target, records `generation` as a run in progress (and in
// the user's pending-run note, for the next start) and moves the replaced files away. False when
// the generation cannot be written: the target is then as before and the run must not go on.
bool BeginSaving(const SavedGeneration& generation);

// The run planned its later steps afresh: the record of the run in progress becomes `generation`
// (what was moved aside stays). False when the state cannot be written.
bool UpdateSaving(const SavedGeneration& generation);

// Copies the file `relative` of the target into the generation (once; a file moved there already
// stays), before a step changes or deletes it.
bool KeepBeforeChange(const std::string& targetFolder, const std::string& relative);

// The run ended: the generation stays for undo and the pending-run note goes.
bool MarkDone(const std::string& targetFolder);

// Reads the generation of a target; false when there is none.
bool ReadGeneration(const std::string& targetFolder, SavedGeneration& generation);

// Puts the target back as the generation recorded it (files, folders, times, registry values, and
// the keys the run created once they are empty) and removes the generation. `restored` receives the names put back or removed. False when
// something could not be put back (the generation then stays).
bool RestoreGeneration(const SavedGeneration& generation, std::vector<std::string>& restored);

// At a start: when the user's pending-run note names a target whose run never ended, puts that
// target back. Returns the target put back, none when nothing was pending.
std::optional<std::string> RecoverInterruptedRun(std::vector<std::string>& restored);

}  // namespace moravel
