/*
 * Settles which target is meant, loads the generation saved for it, then either lists the changes
 * or has them made. The target comes from the request, else from the folder remembered under the
 * package's install key. The preview branches off after the generation is read, so a missing
 * target or generation fails it just as it fails a real undo.
 */
#include "undo.h"

#include "command_file.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "registry_entries.h"
#include "saved_generation.h"
#include "upgrade_run.h"

namespace moravel {

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

// One line per change, in the order the undo makes them.
std::string FormatUndoPlan(const SavedGeneration& generation) {
    std::string text;
    for (const std::string& name : generation.created) text += "undo remove " + Shown(name) + "\n";
    for (const std::string& name : generation.moved) text += "undo restore " + Shown(name) + "\n";
    for (const std::string& name : generation.kept) text += "undo restore " + Shown(name) + "\n";
    // Last recorded goes first, so a folder recorded after its parent is removed before it.
    for (auto folder = generation.folders.rbegin(); folder != generation.folders.rend(); ++folder) {
        text += "undo remove " + Shown(*folder) + "\n";
    }
    // Backwards too: if one value was recorded twice, with old values "1" and then "2", the undo
    // sets "2" and ends on "1", the state before the run.
    for (auto value = generation.registry.rbegin(); value != generation.registry.rend(); ++value) {
        const std::string name = platform::AnsiToUtf8(value->root + "\\" + value->key + "\\" + value->name);
        text += value->oldValue ? "undo registry " + name + " = " + platform::AnsiToUtf8(*value->oldValue) + "\n"
                                : "undo registry delete " + name + "\n";
    }
    for (auto key = generation.createdKeys.rbegin(); key != generation.createdKeys.rend(); ++key) {
        text += "undo registry remove " + platform::AnsiToUtf8(key->root + "\\" + key->key) + " (when empty)\n";
    }
    return text;
}

}  // namespace

UndoResult Undo(const UndoRequest& request) {
    std::string target;
    if (request.targetFolder && !request.targetFolder->empty()) {
        target = *request.targetFolder;
    } else {
        CommandFile file;
        // The order matters: the key path exists once the file is read, and the remembered folder
        // can be looked up only with a key path. An empty "/dir" ends up here as well.
        if (!ReadCommandFile(CommandFilePath(request.packageFolder), file, kMainReader) || file.installKeyPath.empty() ||
            !ReadRememberedFolder(file.installKeyPath, target)) {
            return {kExitBadUsage, "no target folder: give /dir=FOLDER\n", {}};
        }
    }
    SavedGeneration generation;
    if (!ReadGeneration(target, generation)) {
        return {kExitBadUsage, "nothing to undo in " + Shown(target) + "\n", {}};
    }
    if (request.previewOnly) {
        return {kExitDone, FormatUndoPlan(generation), {}};
    }
    UndoResult result;
    // The names are handed back on failure too; a preview leaves them empty.
    if (RestoreGeneration(generation, result.restoredNames)) {
        result.text = "undone: " + Shown(target) + "\n";
    } else {
        result.exitCode = kExitFailed;
        result.text = "undo failed: " + Shown(target) + "; the saved files stay in " +
                      Shown(SavedGenerationFolder(target)) + "\n";
    }
    return result;
}

}  // namespace moravel
