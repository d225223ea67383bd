#pragma once
// The saved generation of a target folder: what an upgrade replaces, deletes or changes in place,
// kept so that a failed run, a killed run or an undo can put the previous release back. It lives
// beside the target, in "<target>.moravel-saved" (same volume: saving a replaced file is a rename),
// with a state file that says what the run was going to change and whether it finished.
//
// The state file and the pending-run note are read back as input: a record that a run of this
// program did not write (its token is not the one kept in the user's own state folder, or on Linux
// another user owns it or may write it), one of an older format, one naming another target or a
// name outside the target is refused and never acted on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_in_use.h"
#include "platform/registry.h"
#include "moravel/upgrade_plan.h"

namespace moravel {

struct SavedRegistryValue {
    std::string root;  // root key name, as in RootKeyTable
    std::string key;
    std::string name;
    std::optional<platform::RegistryValue> oldValue;  // none: the run created the value
};

// A registry key the run creates: removed again, once empty, when the run is put back or undone.
struct SavedRegistryKey {
    std::string root;  // root key name, as in RootKeyTable
    std::string key;
};

// A name as the finished run left it: undo refuses when the file has changed since.
struct WrittenStamp {
    std::string name;
    bool present = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
};

struct SavedGeneration {
    bool done = false;   // the run finished: kept for undo; otherwise a run that never ended
    std::string target;  // the target folder as the run was given it
    std::string token;   // this run's; the same one is kept in the user's state folder
    std::string previousToken;  // the generation this run set aside (".previous"), empty when none
    std::vector<std::string> moved;    // moved into the generation before the copy (replaced files)
    std::vector<std::string> kept;     // saved into the generation before their step changes them
    std::vector<std::string> created;  // files the run brings that the target lacked
    std::vector<std::string> folders;  // folders the run creates, parents first
    std::vector<std::pair<std::string, std::int64_t>> folderTimes;  // write times of touched folders
    std::vector<SavedRegistryValue> registry;
    // The remembered folder before the run: put back with a run that never finished, kept by undo.
    std::optional<SavedRegistryValue> remembered;
    std::vector<SavedRegistryKey> createdKeys;  // every level the run adds, parents first
    std::vector<WrittenStamp> stamps;           // recorded when the run is marked done
    // Saved files whose hard links could not be kept (the generation on another volume).
    std::vector<std::string> linksNotKept;

    // Nothing saved or created: putting it back would change nothing.
    bool ChangesNothing() const;
};

// "<target>.moravel-saved": beside the target folder, never inside it or the package.
std::string SavedGenerationFolder(const std::string& targetFolder);

// What a run of `plan` must save; reads the target's folder times and which registry keys exist,
// changes nothing. Names below a link that leads out of the target are left out: the saving never
// reaches through one.
SavedGeneration PlanSaving(const UpgradePlan& plan);

// Sets the previous generation of the target aside, records `generation` as a run in progress
// (and in the user's pending-run note, for the next start) and moves the replaced files away.
// The generation receives the run's token. False when the generation cannot be written: the
// target is then as before and the run must not go on. A rename that another program's brief
// hold refuses is retried (platform::RetryBriefHolds); `retries` hears of each retry, with the
// file's name relative to the target.
using RetryJournal = std::function<void(const std::string& relative, int retry, const std::string& why)>;
bool BeginSaving(SavedGeneration& generation, const RetryJournal& retries = {});

// The run planned its later steps afresh: the record of the run in progress becomes `generation`
// (what was moved aside stays). False when the state cannot be written.
bool UpdateSaving(const SavedGeneration& generation);

// Saves the file `relative` of the target into the generation (once; a file moved there already
// stays), before a step changes or deletes it: the original is renamed aside and a copy with its
// metadata put in its place, so that what comes back is the file itself (owner, links).
// Its rename is retried as BeginSaving's are.
bool KeepBeforeChange(const std::string& targetFolder, const std::string& relative, const RetryJournal& retries = {});

// The run ended: what it wrote is flushed to the disk, the state of each written file recorded,
// the generation kept for undo and the pending-run note removed. A run that changed nothing keeps
// the previous generation as the undo point.
bool MarkDone(const std::string& targetFolder);

// Reads the generation of a target, checked as input (see above); false when there is none or it
// is refused, `refusal` (when given) then says why (empty: there is none).
bool ReadGeneration(const std::string& targetFolder, SavedGeneration& generation, std::string* refusal = nullptr);

// Puts the target back as the generation recorded it (files, folders, times, registry values, and
// the keys the run created once they are empty), flushes that to the disk and removes the
// generation (a run that never finished gets the one it set aside back). `restored` receives the
// names put back or removed, `notes` (when given) what could not be kept as it was. False when
// something could not be put back (the generation then stays).
bool RestoreGeneration(const SavedGeneration& generation, std::vector<std::string>& restored,
                       std::vector<std::string>* notes = nullptr);

// What keeps an undo of `generation` from being exact: files changed since the upgrade, folders
// it created that hold other files now, saved files that are missing, names below a link leading
// out. One line each ("NAME: REASON"); empty when the undo may go ahead.
std::vector<std::string> UndoObstacles(const SavedGeneration& generation);

// At a start: when the user's pending-run note names a target whose run never ended, puts that
// target back. Returns the target put back, none when nothing was pending or the putting back
// failed or was refused; `problem` (when given, UTF-8) then says what went wrong (empty when
// nothing did). A failure keeps the note for the next start; a note this program did not write is set
// aside and never acted on.
std::optional<std::string> RecoverInterruptedRun(std::vector<std::string>& restored, std::string* problem = nullptr);

// The folder a killed run waits to have put back by the next start (checked as the recovery
// checks it); none when nothing waits. Changes nothing.
std::optional<std::string> PendingRecoveryTarget();

}  // namespace moravel
