#pragma once
// What a run will do, worked out beforehand from the command file, the package and a target
// folder without changing anything: the actions in the order the run acts.
#include <optional>
#include <string>
#include <vector>

#include "command_file.h"
#include "platform/registry.h"

namespace moravel {

enum class PlanActionKind {
    EmptyFolder,       // the empty-folder block (acts when Moravel starts): `path` below files, `count` files
    CopyNew,           // a file of files that the target lacks
    CopyReplace,       // a file the copy overwrites
    CopyFolder,        // a folder the copy creates (empty ones included)
    ProtectedInstall,  // a NoUpdateFiles file that the target lacks
    ProtectedKeep,     // a NoUpdateFiles file that the target has already (after the copy)
    ToolbarAdd,        // a toolbar line the layout merge appends: `path` is its key
    Registry,          // a registry value written
    Delete,            // an existing file of the deletion list
    DeleteMissing,     // a listed name that does not exist
    Skip,              // a name passed over: `path` and `reason`
    Remember,          // the target folder stored as "DIR"
};

// The parts of a run, in the order the run takes them.
enum class PlanPhase {
    Empty,      // the empty-folder block, when Moravel starts
    Copy,       // the main copy and its verification
    Protected,  // NoUpdateFiles
    Toolbar,
    Registry,
    Delete,
    Remember,
};

// What putting the target back asks of an action, decided when the action is planned and kept
// before the action changes anything.
enum class UndoKind {
    None,          // changes nothing that must go back (or acts outside the run: the empty-folder block)
    RemoveFile,    // the run creates the file: putting back removes it
    RestoreMoved,  // the run replaces the file: the old one is moved aside before the copy
    RestoreKept,   // a later step changes or deletes a file that was there: a copy is kept first
    RemoveFolder,  // the run creates the folder: removed again once empty
    RegistryValue, // the value's old content (or its absence) is put back
    Remembered,    // the remembered folder: put back with a run that never finished, kept by undo
};

struct PlanAction {
    PlanActionKind kind;
    PlanPhase phase = PlanPhase::Copy;
    UndoKind undo = UndoKind::None;
    std::string path = {};    // relative to the target folder (active code page, as the command file spells it)
    std::string reason = {};  // Skip: why (UTF-8)
    int count = 0;            // EmptyFolder: files deleted
    // Registry and Remember: root key name, key path, value name, value text.
    std::string root = {};
    std::string key = {};
    std::string name = {};
    std::string value = {};
    std::optional<platform::RegistryValue> oldValue = {};  // Registry: the value before the run, none when new
};

struct UpgradePlan {
    std::string packageFolder;
    std::string targetFolder;
    std::vector<PlanAction> actions;
};

// Reads the package and the target (and the registry) only: creates, writes and deletes nothing.
UpgradePlan MakeUpgradePlan(const CommandFile& file, const std::string& packageFolder, const std::string& targetFolder);

// One action as the plan's text shows it, without the line end (UTF-8).
std::string FormatPlanAction(const PlanAction& action);

// The plan as text, one action a line, UTF-8; paths relative to the target with the platform's
// separator.
std::string FormatUpgradePlan(const UpgradePlan& plan);

}  // namespace moravel
