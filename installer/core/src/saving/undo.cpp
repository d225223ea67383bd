/*
 * Undoes the last finished upgrade of a target folder, or shows in a preview what that would
 * change. Undo settles the target, has an interrupted run recovered, reads the saved generation,
 * asks for obstacles and only then restores. A step that fails sets the exit code and the text and
 * returns, so apart from the recovery nothing is changed until the checks have passed. A preview
 * goes the same way but only names a waiting recovery, and ends with the plan.
 */
#include "moravel/undo.h"

#include "moravel/command_file.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "moravel/registry_entries.h"
#include "registry_value_text.h"
#include "saved_generation.h"
#include "moravel/upgrade_run.h"

namespace moravel {

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

// One line per change, in the order the undo makes them.
std::string FormatUndoPlan(const SavedGeneration& generation) {
    std::string text;
    for (const std::string& name : generation.created) text += "undo remove " + Shown(name) + "\n";
    for (const std::string& name : generation.moved) text += "undo restore " + Shown(name) + "\n";
    for (const std::string& name : generation.kept) text += "undo restore " + Shown(name) + "\n";
    // Walked backwards so that an inner folder goes before the one that holds it: "a", "a/b" in
    // the record is shown as "a/b", "a".
    for (auto folder = generation.folders.rbegin(); folder != generation.folders.rend(); ++folder) {
        text += "undo remove " + Shown(*folder) + "\n";
    }
    for (auto value = generation.registry.rbegin(); value != generation.registry.rend(); ++value) {
        const std::string name = platform::AnsiToUtf8(value->root + "\\" + value->key + "\\" + value->name);
        // No old value means that the value was not there before the run, so undoing it is a
        // deletion.
        text += value->oldValue
                    ? "undo registry " + name + " = " + platform::AnsiToUtf8(RegistryValueText(*value->oldValue)) + "\n"
                    : "undo registry delete " + name + "\n";
    }
    // Keys come after the values, because a key is removed only when empty, and backwards so that
    // a subkey goes before its parent.
    for (auto key = generation.createdKeys.rbegin(); key != generation.createdKeys.rend(); ++key) {
        text += "undo registry remove " + platform::AnsiToUtf8(key->root + "\\" + key->key) + " (when empty)\n";
    }
    for (const std::string& name : generation.linksNotKept) text += "undo note " + Shown(name) + ": hard links not kept\n";
    return text;
}

std::string BlockedLines(const std::vector<std::string>& obstacles) {
    std::string text;
    for (const std::string& obstacle : obstacles) text += "blocked " + Shown(obstacle) + "\n";
    return text;
}

}  // namespace

UndoResult Undo(const UndoRequest& request) {
    UndoResult result;
    std::string target;
    // An empty folder counts as not given. The target is then the folder remembered under the
    // install key that the package's command file names.
    if (request.targetFolder && !request.targetFolder->empty()) {
        target = *request.targetFolder;
    } else {
        CommandFile file;
        if (!ReadCommandFile(CommandFilePath(request.packageFolder), file, kMainReader) || file.installKeyPath.empty() ||
            !ReadRememberedFolder(file.installKeyPath, target)) {
            result.exitCode = platform::kExitBadUsage;
            result.text = "no target folder: give /dir=FOLDER\n";
            return result;
        }
    }
    result.target = target;
    // A killed run comes first, as at every start: what undo then finds is the last finished run.
    // The preview changes nothing and only says so.
    if (request.previewOnly) {
        if (const std::optional<std::string> waiting = PendingRecoveryTarget()) result.text = "recover " + Shown(*waiting) + "\n";
    } else {
        result.recovered = RecoverInterruptedRun(result.restoredNames, &result.recoveryProblem);
        // After a failed recovery the state of the target is uncertain, so no undo is started on
        // top of it.
        if (!result.recoveryProblem.empty()) {
            result.exitCode = platform::kExitFailed;
            result.text = "undo refused: " + result.recoveryProblem + "\n";
            return result;
        }
        // These names belong to the recovery; the list is to hold only what the undo itself puts
        // back.
        result.restoredNames.clear();
    }
    SavedGeneration generation;
    std::string refusal;
    if (!ReadGeneration(target, generation, &refusal)) {
        // An empty refusal means that there is no generation at all; one that is there but not
        // accepted gets its own exit code.
        if (refusal.empty()) {
            result.exitCode = platform::kExitBadUsage;
            result.text += "nothing to undo in " + Shown(target) + "\n";
        } else {
            result.exitCode = platform::kExitRefused;
            result.text += "undo refused: " + Shown(target) + ": " + refusal + "; nothing was changed\n";
        }
        return result;
    }
    // A preview can meet an unfinished generation here, since it has not recovered the killed run:
    // its text is then the "recover" line followed by "nothing to undo".
    if (!generation.done || generation.ChangesNothing()) {
        result.exitCode = platform::kExitBadUsage;
        result.text += "nothing to undo in " + Shown(target) + "\n";
        return result;
    }
    const std::vector<std::string> obstacles = UndoObstacles(generation);
    if (request.previewOnly) {
        // Obstacles do not change the exit code of a preview; they are listed ahead of the plan.
        result.text += BlockedLines(obstacles) + FormatUndoPlan(generation);
        return result;
    }
    // A single obstacle stops the whole undo, so that the target is not left partly restored.
    if (!obstacles.empty()) {
        result.exitCode = platform::kExitFailed;
        result.text = "undo refused: " + Shown(target) + " changed since the upgrade; nothing was changed\n" +
                      BlockedLines(obstacles);
        return result;
    }
    std::vector<std::string> notes;
    if (RestoreGeneration(generation, result.restoredNames, &notes)) {
        result.text = "undone: " + Shown(target) + "\n";
    } else {
        result.exitCode = platform::kExitFailed;
        result.text = "undo failed: " + Shown(target) + "; the saved files stay in " +
                      Shown(SavedGenerationFolder(target)) + "\n";
    }
    // Notes are added after a failure too, as some files may already have been put back by then.
    for (const std::string& note : notes) result.text += "note " + Shown(note) + "\n";
    return result;
}

}  // namespace moravel
