#include "moravel/upgrade_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "action_failures.h"

#include "platform/encoding.h"
#include "platform/entry_kind.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "moravel/registry_entries.h"
#include "plan_queries.h"
#include "registry_value_text.h"
#include "space_need.h"
#include "relative_path.h"
#include "toolbar_layout.h"

namespace moravel {

namespace {

constexpr char kRememberedRoot[] = "HKEY_CURRENT_USER";

// Sorted entries of a folder, "." and ".." left out: the plan lists the same tree the same way.
std::vector<platform::FindEntry> SortedEntries(const std::string& folder) {
    std::vector<platform::FindEntry> entries = platform::FolderEntries(folder);
    std::sort(entries.begin(), entries.end(),
              [](const platform::FindEntry& a, const platform::FindEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace

std::string NameKey(const std::string& relative) {
    std::string key = platform::NativePath(relative);
    if (platform::PathSeparator() == '\\') {
        platform::MakeUpper(key);
    }
    return key;
}

std::optional<platform::RegistryValue> StoredValue(platform::RootKey root, const std::string& keyPath,
                                                   const std::string& name) {
    platform::RegistryKey key;
    platform::RegistryValue value;
    if (!key.Open(root, keyPath) || !key.QueryTypedValue(name, value)) return std::nullopt;
    return value;
}

platform::RegistryValue WrittenString(const std::string& text) { return {1, text + '\0'}; }

Planner::Planner(const std::string& packageFolder, const std::string& targetFolder)
    : filesFolder_(packageFolder + platform::PathSeparator() + "files" + platform::PathSeparator()),
      packageFolder_(packageFolder),
      targetFolder_(targetFolder),
      base_(platform::WithTrailingSeparator(targetFolder)) {}

std::vector<PlanAction> Planner::Phase(PlanPhase phase, const CommandFile* file) {
    phase_ = phase;
    actions_.clear();
    const char sep = platform::PathSeparator();
    switch (phase) {
    case PlanPhase::Empty:
        if (file != nullptr) PlanEmptyFolders(*file);
        break;
    case PlanPhase::Copy:
        PlanCopy(filesFolder_, "");
        SaveSameFilesTheCopyRewrites();
        break;
    case PlanPhase::Protected: PlanProtectedFiles(packageFolder_ + sep + "NoUpdateFiles" + sep, ""); break;
    case PlanPhase::Toolbar:
        if (file != nullptr && file->toolbarUpdate) PlanToolbar();
        break;
    case PlanPhase::Registry:
        // The steps read the command file as it is when they run: one that went away fails them.
        if (file == nullptr) {
            Skip(kCommandFileName, "cannot be read", true);
        } else {
            PlanRegistry(*file);
        }
        break;
    case PlanPhase::Delete:
        if (file == nullptr) {
            Skip(kCommandFileName, "cannot be read", true);
        } else {
            PlanDeletions(*file);
        }
        break;
    case PlanPhase::Remember:
        if (file != nullptr) PlanRemember(*file);
        break;
    }
    return std::move(actions_);
}

PlanAction& Planner::Add(PlanActionKind kind, std::string path, UndoKind undo) {
    PlanAction action{kind};
    action.phase = phase_;
    action.undo = undo;
    action.path = std::move(path);
    actions_.push_back(std::move(action));
    return actions_.back();
}

void Planner::Skip(std::string path, std::string reason, bool failsRun) {
    PlanAction& skip = Add(PlanActionKind::Skip, std::move(path));
    skip.reason = std::move(reason);
    skip.failsRun = failsRun;
}

void Planner::Block(std::string path, std::string reason) {
    Add(PlanActionKind::Blocked, std::move(path)).reason = std::move(reason);
}

// What the copy cannot install whatever it does: a name the system cannot hold, or a package
// entry that is no file, folder or link. Planned as blocked; true then.
bool Planner::BlockUnusable(const std::string& source, const std::string& relative) {
    if (platform::IsSpecialKind(platform::EntryKindOf(source))) {
        Block(relative, "a special file (FIFO, device or socket)");
    } else if (const std::string there = platform::NativePath(base_ + relative); !platform::WithinPathLimit(there)) {
        Block(relative, TooLongReason(there.size()));
        actions_.back().tooLong = there.size();
    } else if (!platform::WithinPathLimit(source)) {
        Block(relative, TooLongReason(source.size()) + " in the package");
        actions_.back().tooLong = source.size();
    } else {
        return false;
    }
    return true;
}

// A file a later step changes or deletes is kept first, unless the run brought it: a file the
// run created is removed by undo, a replaced one was moved aside before the copy.
UndoKind Planner::KeepUnlessBrought(const std::string& relative) const {
    return created_.count(NameKey(relative)) != 0 || replaced_.count(NameKey(relative)) != 0 ? UndoKind::None
                                                                                             : UndoKind::RestoreKept;
}

// Whether the target holds `relative` once the copy and the protected files are in.
bool Planner::ExistsAfterCopy(const std::string& relative) const {
    return platform::PathExists(base_ + relative) || brought_.count(NameKey(relative)) != 0;
}

// The first folder above `relative` that the target holds as something else than a folder (a
// file stands where a folder belongs); empty when there is none.
std::string Planner::ClashAbove(const std::string& relative) const {
    for (std::size_t at = 0; (at = relative.find_first_of("/\\", at)) != std::string::npos; ++at) {
        const std::string folder = relative.substr(0, at);
        if (platform::PathExists(base_ + folder) && !platform::IsDirectory(base_ + folder)) return folder;
    }
    return {};
}

void Planner::PlanEmptyFolders(const CommandFile& file) {
    const char sep = platform::PathSeparator();
    for (const std::vector<std::string>& block : file.emptyFolderBlocks) {
        for (const std::string& line : block) {
            const std::string shown = packageFolder_ + sep + "files" + sep + line;
            // A name that leaves the files folder, or none at all, is passed over.
            if (!IsContainedRelativePath(line)) {
                Skip(shown, line.empty() ? "an empty line" : "leaves the files folder");
                continue;
            }
            const std::string folder = filesFolder_ + line;
            if (!platform::IsDirectory(folder)) {
                Skip(shown, "no such folder");
                continue;
            }
            // A folder reached through a link that leads out of the files folder would have files
            // deleted elsewhere; a link is never deleted by name.
            if (!platform::FolderStaysInside(filesFolder_, folder)) {
                Skip(shown, "a link leads out of the files folder", true);
                continue;
            }
            std::vector<std::string> members;
            for (const platform::FindEntry& entry : SortedEntries(folder + sep)) {
                const std::string path = folder + sep + entry.name;
                if (entry.isDirectory) {
                    continue;
                }
                if (platform::IsLink(path)) {
                    Skip(shown + sep + entry.name, "a link", true);
                } else if (emptied_.insert(path).second) {
                    members.push_back(path);
                }
            }
            PlanAction& empty = Add(PlanActionKind::EmptyFolder, shown);
            empty.count = static_cast<int>(members.size());
            empty.members = std::move(members);
        }
    }
}

void Planner::PlanCopy(const std::string& folder, const std::string& relative) {
    const char sep = platform::PathSeparator();
    for (const platform::FindEntry& entry : SortedEntries(folder)) {
        const std::string source = folder + entry.name;
        const std::string name = relative + entry.name;
        const std::string there = base_ + name;
        if (emptied_.count(source) != 0 || BlockUnusable(source, name)) {  // emptied at start: not there to copy
            continue;
        }
        if (entry.isDirectory && !platform::IsLink(source)) {
            if (platform::PathExists(there) && !platform::IsDirectory(there) && !platform::IsLink(there)) {
                Block(name, "a file where the package has a folder");
                continue;
            }
            if (!platform::IsDirectory(there)) {
                Add(PlanActionKind::CopyFolder, name, UndoKind::RemoveFolder);
            }
            brought_.insert(NameKey(name));
            PlanCopy(source + sep, name + sep);
            continue;
        }
        if (!platform::PathExists(there) && !platform::IsLink(there)) {
            Add(PlanActionKind::CopyNew, name, UndoKind::RemoveFile);
            created_.insert(NameKey(name));
        } else if (platform::IsDirectory(there) && !platform::IsLink(there)) {
            // A folder where the package has a file is never moved to make room (it may hold the
            // user's files): the copy would fail on it.
            Block(name, "a folder where the package has a file");
            continue;
        } else if (!platform::IsLink(source) && !platform::IsLink(there) && platform::SameFileContent(source, there)) {
            Add(PlanActionKind::CopySame, name);
        } else {
            Add(PlanActionKind::CopyReplace, name, UndoKind::RestoreMoved);
            replaced_.insert(NameKey(name));
        }
        brought_.insert(NameKey(name));
    }
}

// The main copy is one system copy of the whole files folder: once it runs at all it rewrites the
// files that hold the package's bytes already, in place. Those are then saved as replaced ones, so
// that a copy cut short (a kill, a full disk) never leaves one of them half written with nothing
// to put back; a run that copies nothing else copies and saves none of them.
void Planner::SaveSameFilesTheCopyRewrites() {
    const bool copies = std::any_of(actions_.begin(), actions_.end(), [](const PlanAction& action) {
        return action.kind != PlanActionKind::CopySame && action.kind != PlanActionKind::Blocked;
    });
    if (!copies) return;
    for (PlanAction& action : actions_) {
        if (action.kind != PlanActionKind::CopySame) continue;
        action.undo = UndoKind::RestoreMoved;
        replaced_.insert(NameKey(action.path));
    }
}

// Links among the protected files are installed as links: never followed, a link to a folder
// never walked.
void Planner::PlanProtectedFiles(const std::string& folder, const std::string& relative) {
    const char sep = platform::PathSeparator();
    for (const platform::FindEntry& entry : SortedEntries(folder)) {
        const std::string source = folder + entry.name;
        const std::string name = relative + entry.name;
        if (entry.isDirectory && !platform::IsLink(source)) {
            PlanProtectedFiles(source + sep, name + sep);
            continue;
        }
        if (!IsContainedRelativePath(name)) {
            // A Linux name holding backslashes, which the layer takes for separators leading out
            // (the main copy takes its names literally; a protected file is installed by name).
            Block(name, "the name leaves the target folder");
        } else if (ExistsAfterCopy(name)) {
            Add(PlanActionKind::ProtectedKeep, name);
        } else if (BlockUnusable(source, name)) {
        } else if (const std::string clash = ClashAbove(name); !clash.empty()) {
            Block(name, "a file where the package has a folder (" + platform::NativePath(clash) + ")");
        } else if (!platform::StaysInside(targetFolder_, base_ + name)) {
            Skip(name, "a link leads out of the target folder", true);
        } else {
            Add(PlanActionKind::ProtectedInstall, name, UndoKind::RemoveFile).source = source;
            brought_.insert(NameKey(name));
            created_.insert(NameKey(name));
        }
    }
}

void Planner::PlanToolbar() {
    const std::string name = platform::NativePath("TOOLBARS\\BarInfo.txt");
    const bool fromPackage = brought_.count(NameKey(name)) != 0;
    if (!fromPackage && !platform::PathExists(base_ + name)) {
        return;  // no layout: nothing to merge, nothing created
    }
    // A layout whose name is a link, or whose folder leads out through one, is not touched.
    if (!platform::StaysInside(targetFolder_, ToolbarLayoutPath(targetFolder_))) {
        Skip(name, "a link leads out of the target folder", true);
        return;
    }
    std::vector<std::string> lines;
    if (!ReadLayoutLines(fromPackage ? filesFolder_ + name : base_ + name, lines)) {
        Skip(name, "cannot be read", true);
        return;
    }
    const std::size_t kept = lines.size();
    AppendMissingToolbarLines(lines);
    // The layout is kept once, with the first line added.
    UndoKind undo = KeepUnlessBrought(name);
    for (std::size_t i = kept; i < lines.size(); ++i) {
        Add(PlanActionKind::ToolbarAdd, lines[i].substr(0, lines[i].find(" = ")), undo);
        undo = UndoKind::None;
    }
}

void Planner::PlanRegistry(const CommandFile& file) {
    std::map<std::string, platform::RegistryValue> planned;  // values this run writes before, by RegistryValueName
    // One read of the store for all the old values, not one per value.
    const platform::RegistrySnapshot snapshot;
    for (const RegistryEntryLines& entry : file.registryEntries) {
        const RootKeyRow* row = FindRootKeyRow(entry.rootLine);
        if (row == nullptr) {
            Skip(entry.rootLine, kNoRootKeyReason, true);
            continue;
        }
        PlanAction& action = Add(PlanActionKind::Registry, {}, UndoKind::RegistryValue);
        action.root = row->name;
        action.key = entry.keyPath;
        action.name = entry.valueName;
        action.value = ExpandTargetDir(entry.valueText, targetFolder_);
        const std::string id = RegistryValueName(row->name, entry.keyPath, entry.valueName);
        if (const auto earlier = planned.find(id); earlier != planned.end()) {
            action.oldValue = earlier->second;
        } else {
            action.oldValue = StoredValue(row->key, entry.keyPath, entry.valueName);
        }
        // A value that already holds its text as a string is written all the same, but nothing goes back.
        if (action.oldValue == WrittenString(action.value)) action.undo = UndoKind::None;
        planned[id] = WrittenString(action.value);
    }
}

void Planner::PlanDeletions(const CommandFile& file) {
    for (const std::vector<std::string>& block : file.deletionBlocks) {
        for (const std::string& line : block) {
            // The installer runs with administrator rights: a name must not reach outside the folder.
            if (!IsContainedRelativePath(line)) {
                Skip(line, line.empty() ? "an empty line" : "leaves the target folder");
                continue;
            }
            const std::string path = base_ + line;
            const bool there = platform::PathExists(path);
            if (there && !platform::IsLink(path) && platform::IsDirectory(path)) {
                Skip(line, "a folder");  // folders are never deleted
            } else if (deleted_.count(NameKey(line)) != 0 || !ExistsAfterCopy(line)) {
                Add(PlanActionKind::DeleteMissing, line);
            } else if (!platform::StaysInside(targetFolder_, path)) {
                // A link is never deleted by name, nor is a file reached through a folder link
                // that leads out of the target folder.
                Skip(line, "a link", true);
            } else {
                Add(PlanActionKind::Delete, line, KeepUnlessBrought(line));
                deleted_.insert(NameKey(line));
            }
        }
    }
}

void Planner::PlanRemember(const CommandFile& file) {
    if (file.installKeyPath.empty()) return;
    PlanAction& remember = Add(PlanActionKind::Remember, {}, UndoKind::Remembered);
    remember.root = kRememberedRoot;
    remember.key = file.installKeyPath;
    remember.name = "DIR";
    remember.value = FolderText(targetFolder_);
    if (StoredValue(platform::RootKey::CurrentUser, remember.key, remember.name) == WrittenString(remember.value)) {
        remember.undo = UndoKind::None;  // remembered already: the run changes nothing there
    }
}

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

std::string Text(const std::string& ansi) { return platform::AnsiToUtf8(ansi); }

}  // namespace

std::string RegistryName(const PlanAction& action) {
    std::string text = action.root;
    if (!action.key.empty()) {
        text += "\\" + Text(action.key);
    }
    return text + " " + (action.name.empty() ? std::string("@") : Text(action.name));
}

UpgradePlan MakeUpgradePlan(const CommandFile& file, const std::string& packageFolder, const std::string& targetFolder) {
    UpgradePlan plan;
    plan.packageFolder = packageFolder;
    plan.targetFolder = targetFolder;
    Planner planner(packageFolder, targetFolder);
    for (const PlanPhase phase : kPhases) {
        for (PlanAction& action : planner.Phase(phase, &file)) plan.actions.push_back(std::move(action));
    }
    return plan;
}

const char* PhaseName(PlanPhase phase) {
    switch (phase) {
    case PlanPhase::Empty: return "empty";
    case PlanPhase::Copy: return "copy";
    case PlanPhase::Protected: return "protected";
    case PlanPhase::Toolbar: return "toolbar";
    case PlanPhase::Registry: return "registry";
    case PlanPhase::Delete: return "delete";
    case PlanPhase::Remember: return "remember";
    }
    return "";
}

std::string FormatPlanAction(const PlanAction& action) {
    switch (action.kind) {
    case PlanActionKind::EmptyFolder: return "empty " + Shown(action.path) + ": " + std::to_string(action.count) + " files";
    case PlanActionKind::CopyNew: return "copy new " + Shown(action.path);
    case PlanActionKind::CopyReplace: return "copy replace " + Shown(action.path);
    case PlanActionKind::CopySame: return "copy same " + Shown(action.path);
    case PlanActionKind::CopyFolder: return "copy folder " + Shown(action.path);
    case PlanActionKind::ProtectedInstall: return "protected install " + Shown(action.path);
    case PlanActionKind::ProtectedKeep: return "protected keep " + Shown(action.path);
    case PlanActionKind::ToolbarAdd: return "toolbar add " + action.path;
    case PlanActionKind::Registry:
        return "registry " + RegistryName(action) + " = " + Text(action.value) +
               (action.oldValue ? " (was " + Text(RegistryValueText(*action.oldValue)) + ")" : std::string(" (new)"));
    case PlanActionKind::Delete: return "delete " + Shown(action.path);
    case PlanActionKind::DeleteMissing: return "delete missing " + Shown(action.path);
    case PlanActionKind::Skip: return "skip " + Shown(action.path) + ": " + action.reason;
    case PlanActionKind::Blocked: return "blocked " + Shown(action.path) + ": " + action.reason;
    case PlanActionKind::Remember: return "remember " + RegistryName(action) + " = " + Text(action.value);
    }
    return {};
}

std::string FormatUpgradePlan(const UpgradePlan& plan) {
    std::string text = "package " + Shown(plan.packageFolder) + "\n";
    text += "target " + Shown(plan.targetFolder) + "\n";
    for (const PlanAction& action : plan.actions) {
        text += FormatPlanAction(action) + "\n";
    }
    return text;
}

}  // namespace moravel
