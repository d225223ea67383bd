#pragma once
// What a run will do, worked out beforehand from the command file, the package and a target
// folder without changing anything: the actions in the order the run acts.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "platform/registry.h"

namespace moravel {

enum class PlanActionKind {
    EmptyFolder,       // the empty-folder block (acts when Moravel starts): `path` below files, `count` files
    CopyNew,           // a file of files that the target lacks
    CopyReplace,       // a file the copy overwrites
    CopySame,          // a file the target holds already with the package's bytes (saved only where the copy runs)
    CopyFolder,        // a folder the copy creates (empty ones included)
    ProtectedInstall,  // a NoUpdateFiles file that the target lacks
    ProtectedKeep,     // a NoUpdateFiles file that the target has already (after the copy)
    ToolbarAdd,        // a toolbar line the layout merge appends: `path` is its key
    Registry,          // a registry value written
    Delete,            // an existing file of the deletion list
    DeleteMissing,     // a listed name that does not exist
    Skip,              // a name passed over: `path` and `reason`
    Blocked,           // a name that cannot be installed: `path` and `reason`; the run fails before any change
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
inline constexpr PlanPhase kPhases[] = {PlanPhase::Empty,   PlanPhase::Copy,     PlanPhase::Protected, PlanPhase::Toolbar,
                                        PlanPhase::Registry, PlanPhase::Delete, PlanPhase::Remember};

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

// Why a registry block is passed over when its root-key line names no root key: the one skip that
// shows the registry step's message.
inline constexpr char kNoRootKeyReason[] = "no root key in upper case in the line";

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
    std::string source = {};  // ProtectedInstall: the package's file
    std::vector<std::string> members = {};  // EmptyFolder: the package files it deletes
    bool failsRun = false;  // Skip: passing the name over fails the run (a link, a line naming no root key)
    std::size_t tooLong = 0;  // Blocked: the length of a path past the system's limit (refuses the run)
    // What became of the action, as the journal words it after the action's text; empty until the
    // run took it. `failure`: why the run counts it as failed, empty when it does not.
    std::string result = {};
    std::string failure = {};
};

struct UpgradePlan {
    std::string packageFolder;
    std::string targetFolder;
    std::vector<PlanAction> actions;
};

// Works out the actions phase by phase. Reads the package and the target (and the registry) only:
// creates, writes and deletes nothing. A phase is planned when its turn comes, so that it sees
// what the earlier phases bring (or, during a run, what they left).
class Planner {
public:
    Planner(const std::string& packageFolder, const std::string& targetFolder);

    // The actions of `phase` for the command file `file`. Null for the registry and deletion
    // phases: the command file could not be read again (a failed action then says so); for the
    // others: none of the command file's keywords apply (the copy and the protected files need none).
    std::vector<PlanAction> Phase(PlanPhase phase, const CommandFile* file);

private:
    PlanAction& Add(PlanActionKind kind, std::string path, UndoKind undo = UndoKind::None);
    void Skip(std::string path, std::string reason, bool failsRun = false);
    void Block(std::string path, std::string reason);
    bool BlockUnusable(const std::string& source, const std::string& relative);
    UndoKind KeepUnlessBrought(const std::string& relative) const;
    bool ExistsAfterCopy(const std::string& relative) const;
    std::string ClashAbove(const std::string& relative) const;
    void PlanEmptyFolders(const CommandFile& file);
    void PlanCopy(const std::string& folder, const std::string& relative);
    void SaveSameFilesTheCopyRewrites();
    void PlanProtectedFiles(const std::string& folder, const std::string& relative);
    void PlanToolbar();
    void PlanRegistry(const CommandFile& file);
    void PlanDeletions(const CommandFile& file);
    void PlanRemember(const CommandFile& file);

    const std::string filesFolder_;  // with its trailing separator
    const std::string packageFolder_;
    const std::string targetFolder_;
    const std::string base_;  // the target folder with its trailing separator
    std::set<std::string> emptied_;  // package files the empty-folder block deletes
    std::set<std::string> brought_;  // names the copy and the protected files put into the target
    std::set<std::string> deleted_;  // names an earlier deletion line takes
    std::set<std::string> created_;  // names the run creates in the target (copy or protected files)
    std::set<std::string> replaced_;  // files the copy replaces (moved aside before it)
    std::vector<PlanAction> actions_;
    PlanPhase phase_ = PlanPhase::Empty;
};

// Every phase from one read of the command file, for the preview.
UpgradePlan MakeUpgradePlan(const CommandFile& file, const std::string& packageFolder, const std::string& targetFolder);

// The name of a phase as the journal's "begin PHASE" line gives it.
const char* PhaseName(PlanPhase phase);

// One action as the plan's text shows it, without the line end (UTF-8).
std::string FormatPlanAction(const PlanAction& action);

// The plan as text, one action a line, UTF-8; paths relative to the target with the platform's
// separator.
std::string FormatUpgradePlan(const UpgradePlan& plan);

}  // namespace moravel
