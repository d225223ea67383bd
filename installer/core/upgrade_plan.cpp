/*
 * Walks the package folder and the target folder and, changing neither, lists what an upgrade will
 * do as a sequence of actions. Each action carries its phase and what undo must do for it, so a
 * run can set aside or keep old files before it touches them. One planner goes through the phases
 * in run order; since nothing is really copied or deleted meanwhile, it records the outcome of
 * earlier phases in sets of names, and later phases ask those sets together with the disk.
 * Registry entries get the same treatment through a map of values already planned. The formatting
 * functions at the end turn the finished plan into UTF-8 text, one action a line.
 */
#include "upgrade_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "protected_files.h"
#include "registry_entries.h"
#include "registry_value_text.h"
#include "relative_path.h"
#include "toolbar_layout.h"

namespace moravel {

namespace {

constexpr char kRememberedRoot[] = "HKEY_CURRENT_USER";

// Names compare as the file system compares them: without regard to case where '\' separates.
std::string NameKey(const std::string& relative) {
    // The key serves for comparing only; actions keep the name as spelled. With '\' as separator,
    // "toolbars\barinfo.txt" and "TOOLBARS\BarInfo.txt" give one key; elsewhere they stay two
    // names.
    std::string key = platform::NativePath(relative);
    if (platform::PathSeparator() == '\\') {
        platform::MakeUpper(key);
    }
    return key;
}

// Sorted entries of a folder, "." and ".." left out: the plan lists the same tree the same way.
std::vector<platform::FindEntry> SortedEntries(const std::string& folder) {
    std::vector<platform::FindEntry> entries = platform::FolderEntries(folder);
    // The file system promises no order of its own. Names are unique within a folder, so sorting
    // by name alone settles the order completely.
    std::sort(entries.begin(), entries.end(),
              [](const platform::FindEntry& a, const platform::FindEntry& b) { return a.name < b.name; });
    return entries;
}

// Good for one plan: the sets only grow and Actions() gives the list away. It holds the command
// file by reference, so that object must outlive the planner.
class Planner {
public:
    Planner(const CommandFile& file, const std::string& packageFolder, const std::string& targetFolder)
        : file_(file),
          filesFolder_(packageFolder + platform::PathSeparator() + "files" + platform::PathSeparator()),
          packageFolder_(packageFolder),
          targetFolder_(targetFolder),
          base_(platform::WithTrailingSeparator(targetFolder)) {}

    // The order matters beyond the listing. PlanCopy leaves out files that PlanEmptyFolders
    // recorded, the protected files are checked against what the copy brings, and the toolbar and
    // deletion phases choose their undo from what both of those created or replaced. Moving a
    // phase up would make it decide on sets not yet filled.
    std::vector<PlanAction> Actions() {
        PlanEmptyFolders();
        PlanCopy(filesFolder_, "");
        PlanProtectedFiles();
        if (file_.toolbarUpdate) {
            PlanToolbar();
        }
        PlanRegistry();
        PlanDeletions();
        if (!file_.installKeyPath.empty()) {
            phase_ = PlanPhase::Remember;
            // The reference is filled in at once, before another Add could move the element.
            PlanAction& remember = Add(PlanActionKind::Remember, {}, UndoKind::Remembered);
            remember.root = kRememberedRoot;
            remember.key = file_.installKeyPath;
            remember.name = "DIR";
            remember.value = FolderText(targetFolder_);
        }
        // A member is not moved on return by itself; without std::move the whole list would be
        // copied.
        return std::move(actions_);
    }

private:
    // An action of the phase being planned.
    PlanAction& Add(PlanActionKind kind, std::string path, UndoKind undo = UndoKind::None, int count = 0) {
        // Returns a reference into the vector, valid only until the next action is added, because
        // growing may relocate the elements. Callers set extra fields straight away, as Skip does
        // with the reason.
        PlanAction action{kind};
        action.phase = phase_;
        action.undo = undo;
        action.path = std::move(path);
        action.count = count;
        actions_.push_back(std::move(action));
        return actions_.back();
    }
    void Skip(std::string path, std::string reason) { Add(PlanActionKind::Skip, std::move(path)).reason = std::move(reason); }
    // A file a later step changes or deletes is kept first, unless the run brought it: a file the
    // run created is removed by undo, a replaced one was moved aside before the copy.
    UndoKind KeepUnlessBrought(const std::string& relative) const {
        // Example: a layout file that was in the target and is not in the package gives
        // RestoreKept. If the package replaces it, the copy action already carries RestoreMoved,
        // and a second kept copy would hold the new release's content instead of the user's.
        return created_.count(NameKey(relative)) != 0 || replaced_.count(NameKey(relative)) != 0 ? UndoKind::None
                                                                                                 : UndoKind::RestoreKept;
    }
    // Whether the target holds `relative` once the copy and the protected files are in.
    bool ExistsAfterCopy(const std::string& relative) const {
        // The disk still shows the state before the run, so names the run will add come from
        // brought_. Planned deletions are not considered here; PlanDeletions looks at deleted_
        // before it asks.
        return platform::PathExists(base_ + relative) || brought_.count(NameKey(relative)) != 0;
    }

    void PlanEmptyFolders() {
        phase_ = PlanPhase::Empty;
        const char sep = platform::PathSeparator();
        for (const std::vector<std::string>& block : file_.emptyFolderBlocks) {
            for (const std::string& line : block) {
                const std::string shown = packageFolder_ + sep + "files" + sep + line;
                if (!IsContainedRelativePath(line)) {
                    Skip(shown, line.empty() ? "an empty line" : "leaves the files folder");
                    continue;
                }
                const std::string folder = filesFolder_ + line;
                if (!platform::IsDirectory(folder)) {
                    Skip(shown, "no such folder");
                    continue;
                }
                // The check of the line's text cannot see links, so the folder found on disk is
                // checked again before its files are listed.
                if (!platform::FolderStaysInside(filesFolder_, folder)) {
                    Skip(shown, "a link leads out of the files folder");
                    continue;
                }
                int count = 0;
                for (const platform::FindEntry& entry : SortedEntries(folder + sep)) {
                    const std::string path = folder + sep + entry.name;
                    if (entry.isDirectory) {
                        // Only files directly in the listed folder are counted; its subfolders
                        // stay, and PlanCopy still walks them.
                        continue;
                    }
                    if (platform::IsLink(path)) {
                        Skip(shown + sep + entry.name, "a link");
                    } else if (emptied_.insert(path).second) {
                        // The insertion fails for a path already recorded, so a file counts once:
                        // a folder of 3 files listed twice in the same spelling gives counts 3 and
                        // then 0.
                        ++count;
                    }
                }
                // Added even when the count is 0, so each accepted line shows up in the plan.
                Add(PlanActionKind::EmptyFolder, shown, UndoKind::None, count);
            }
        }
    }

    // Recursive: `folder` ends with a separator, and `relative` is either empty or ends with one,
    // so plain joining gives valid names. For "TOOLBARS" at the top level the next call gets
    // "TOOLBARS" plus the separator, and its files become names relative to the target.
    void PlanCopy(const std::string& folder, const std::string& relative) {
        phase_ = PlanPhase::Copy;
        const char sep = platform::PathSeparator();
        for (const platform::FindEntry& entry : SortedEntries(folder)) {
            const std::string source = folder + entry.name;
            const std::string name = relative + entry.name;
            // A link to a folder is not descended into but planned as a single entry; following it
            // could lead out of the package or round in a circle.
            if (entry.isDirectory && !platform::IsLink(source)) {
                if (!platform::IsDirectory(base_ + name)) {
                    // Comes before the actions for the folder's content. A folder the target
                    // already has gets no action, so undo will not try to remove it.
                    Add(PlanActionKind::CopyFolder, name, UndoKind::RemoveFolder);
                }
                brought_.insert(NameKey(name));
                PlanCopy(source + sep, name + sep);
            } else if (emptied_.count(source) == 0) {  // emptied at start: not there to copy
                const std::string there = base_ + name;
                if (!platform::PathExists(there)) {
                    Add(PlanActionKind::CopyNew, name, UndoKind::RemoveFile);
                    created_.insert(NameKey(name));
                } else if (platform::IsDirectory(there) && !platform::IsLink(there)) {
                    // A folder where the package has a file is never moved to make room (it may
                    // hold the user's files): the copy fails on it.
                    Add(PlanActionKind::CopyReplace, name);
                } else {
                    // Links in the target arrive here too, even those to folders, since the branch
                    // above takes real folders only.
                    Add(PlanActionKind::CopyReplace, name, UndoKind::RestoreMoved);
                    // Tells the toolbar and deletion phases that the old file is already provided
                    // for.
                    replaced_.insert(NameKey(name));
                }
                brought_.insert(NameKey(name));
            }
        }
    }

    void PlanProtectedFiles() {
        phase_ = PlanPhase::Protected;
        const char sep = platform::PathSeparator();
        const std::string walked = packageFolder_ + sep + "NoUpdateFiles" + sep;
        std::vector<std::string> list;
        CollectFiles(walked + "*.*", list);
        for (const std::string& source : list) {
            // Cuts off the walked prefix, which ends with a separator, leaving the name relative
            // to the target.
            const std::string name = source.substr(walked.size());
            // Asked after the copy was planned, so a file that both "files" and "NoUpdateFiles"
            // hold is kept as the copy leaves it.
            if (ExistsAfterCopy(name)) {
                Add(PlanActionKind::ProtectedKeep, name);
            } else if (!platform::StaysInside(targetFolder_, base_ + name)) {
                Skip(name, "a link leads out of the target folder");
            } else {
                Add(PlanActionKind::ProtectedInstall, name, UndoKind::RemoveFile);
                brought_.insert(NameKey(name));
                // With the name in created_, a later deletion of this file keeps no copy: there
                // was no earlier file to bring back.
                created_.insert(NameKey(name));
            }
        }
    }

    void PlanToolbar() {
        phase_ = PlanPhase::Toolbar;
        const std::string name = platform::NativePath("TOOLBARS\\BarInfo.txt");
        const bool fromPackage = brought_.count(NameKey(name)) != 0;
        if (!fromPackage && !platform::PathExists(base_ + name)) {
            return;  // no layout: nothing to merge, nothing created
        }
        if (!platform::StaysInside(targetFolder_, ToolbarLayoutPath(targetFolder_))) {
            Skip(name, "a link");
            return;
        }
        std::vector<std::string> lines;
        if (!ReadLayoutLines(fromPackage ? filesFolder_ + name : base_ + name, lines)) {
            Skip(name, "cannot be read");
            return;
        }
        // Marks where the appended lines begin: with 12 lines read and 2 added, the loop below
        // reports indexes 12 and 13.
        const std::size_t kept = lines.size();
        AppendMissingToolbarLines(lines);
        // The layout is kept once, with the first line added.
        UndoKind undo = KeepUnlessBrought(name);
        for (std::size_t i = kept; i < lines.size(); ++i) {
            // The key is the part before the first " = "; a line without it is shown whole, since
            // find then returns npos.
            Add(PlanActionKind::ToolbarAdd, lines[i].substr(0, lines[i].find(" = ")), undo);
            undo = UndoKind::None;
        }
    }

    void PlanRegistry() {
        phase_ = PlanPhase::Registry;
        std::map<std::string, platform::RegistryValue> planned;  // values this run writes before, by root\key\name
        // One read of the store for all the old values, not one per value.
        const platform::RegistrySnapshot snapshot;
        for (const RegistryEntryLines& entry : file_.registryEntries) {
            const RootKeyRow* row = nullptr;
            for (const RootKeyRow& candidate : RootKeyTable) {
                // The first match in table order wins, not the first in the line.
                if (platform::FindString(entry.rootLine, candidate.name) != platform::npos) {
                    row = &candidate;
                    break;
                }
            }
            if (row == nullptr) {
                Skip(entry.rootLine, "no root key in upper case in the line");
                continue;
            }
            PlanAction action{PlanActionKind::Registry};
            action.phase = phase_;
            action.undo = UndoKind::RegistryValue;
            action.root = row->name;
            action.key = entry.keyPath;
            action.name = entry.valueName;
            action.value = ExpandTargetDir(entry.valueText, targetFolder_);
            // Registry keys and value names ignore case, hence the upper case. The line breaks
            // keep the parts apart: key "A" with name "BC" must not equal key "AB" with name "C".
            const std::string id =
                std::string(row->name) + "\n" + platform::ToUpper(entry.keyPath) + "\n" + platform::ToUpper(entry.valueName);
            // A value listed twice has, at the second write, the content of the first. If the
            // entries write "1" and then "2", the second one shows "was 1", whatever the registry
            // holds now.
            if (const auto earlier = planned.find(id); earlier != planned.end()) {
                action.oldValue = earlier->second;
            } else {
                platform::RegistryKey key;
                platform::RegistryValue old;
                // A missing key or value leaves oldValue unset, which the text shows as "(new)".
                if (key.Open(row->key, entry.keyPath) && key.QueryTypedValue(entry.valueName, old)) action.oldValue = old;
            }
            // The data of a registry string includes its closing zero. This must stay ahead of the
            // next line, which moves the action's strings away.
            planned[id] = {1, action.value + '\0'};  // the run writes a string
            actions_.push_back(std::move(action));
        }
    }

    void PlanDeletions() {
        phase_ = PlanPhase::Delete;
        for (const std::vector<std::string>& block : file_.deletionBlocks) {
            for (const std::string& line : block) {
                if (!IsContainedRelativePath(line)) {
                    Skip(line, line.empty() ? "an empty line" : "leaves the target folder");
                    continue;
                }
                const std::string path = base_ + line;
                const bool there = platform::PathExists(path);
                // Real folders are never deleted through this list; a link to a folder passes on
                // to the checks below.
                if (there && !platform::IsLink(path) && platform::IsDirectory(path)) {
                    Skip(line, "a folder");
                } else if (deleted_.count(NameKey(line)) != 0 || !ExistsAfterCopy(line)) {
                    // A name listed twice gives a Delete and then this, because the first line has
                    // already taken the file.
                    Add(PlanActionKind::DeleteMissing, line);
                } else if (!platform::StaysInside(targetFolder_, path)) {
                    Skip(line, "a link");
                } else {
                    // A file absent today but brought by the run also gets here: it is planned for
                    // deletion with no copy kept.
                    Add(PlanActionKind::Delete, line, KeepUnlessBrought(line));
                    deleted_.insert(NameKey(line));
                }
            }
        }
    }

    const CommandFile& file_;
    const std::string filesFolder_;  // with its trailing separator
    const std::string packageFolder_;
    const std::string targetFolder_;
    const std::string base_;  // the target folder with its trailing separator
    // Holds full source paths, not name keys like the sets below, because PlanCopy looks files up
    // by source path.
    std::set<std::string> emptied_;  // package files the empty-folder block deletes
    // Includes folders and every name in created_ and replaced_.
    std::set<std::string> brought_;  // names the copy and the protected files put into the target
    std::set<std::string> deleted_;  // names an earlier deletion line takes
    std::set<std::string> created_;  // names the run creates in the target (copy or protected files)
    std::set<std::string> replaced_;  // files the copy replaces (moved aside before it)
    std::vector<PlanAction> actions_;
    // Add stamps this on each action, so every phase must set it before adding its first one.
    PlanPhase phase_ = PlanPhase::Empty;
};

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

// Unlike Shown it leaves separators alone: the backslashes of a registry key are part of the key
// on every platform.
std::string Text(const std::string& ansi) { return platform::AnsiToUtf8(ansi); }

std::string RegistryName(const PlanAction& action) {
    std::string text = action.root;
    if (!action.key.empty()) {
        text += "\\" + Text(action.key);
    }
    // An empty value name means the key's default value, written "@" as in .reg files: key
    // "Software\X" without a name gives "HKEY_CURRENT_USER\Software\X @".
    return text + " " + (action.name.empty() ? std::string("@") : Text(action.name));
}

}  // namespace

UpgradePlan MakeUpgradePlan(const CommandFile& file, const std::string& packageFolder, const std::string& targetFolder) {
    UpgradePlan plan;
    plan.packageFolder = packageFolder;
    plan.targetFolder = targetFolder;
    plan.actions = Planner(file, packageFolder, targetFolder).Actions();
    return plan;
}

// The switch has no default, so a compiler can warn when a new kind is left out.
std::string FormatPlanAction(const PlanAction& action) {
    switch (action.kind) {
    case PlanActionKind::EmptyFolder: return "empty " + Shown(action.path) + ": " + std::to_string(action.count) + " files";
    case PlanActionKind::CopyNew: return "copy new " + Shown(action.path);
    case PlanActionKind::CopyReplace: return "copy replace " + Shown(action.path);
    case PlanActionKind::CopyFolder: return "copy folder " + Shown(action.path);
    case PlanActionKind::ProtectedInstall: return "protected install " + Shown(action.path);
    case PlanActionKind::ProtectedKeep: return "protected keep " + Shown(action.path);
    case PlanActionKind::ToolbarAdd: return "toolbar add " + action.path;
    case PlanActionKind::Registry:
        // Gives, for example, "registry HKEY_CURRENT_USER\Software\X Mode = 2 (was 1)".
        return "registry " + RegistryName(action) + " = " + Text(action.value) +
               (action.oldValue ? " (was " + Text(RegistryValueText(*action.oldValue)) + ")" : std::string(" (new)"));
    case PlanActionKind::Delete: return "delete " + Shown(action.path);
    case PlanActionKind::DeleteMissing: return "delete missing " + Shown(action.path);
    case PlanActionKind::Skip: return "skip " + Shown(action.path) + ": " + action.reason;
    case PlanActionKind::Remember: return "remember " + RegistryName(action) + " = " + Text(action.value);
    }
    return {};
}

// Every line, the last included, ends with a line break; a plan without actions still gives the
// two heading lines.
std::string FormatUpgradePlan(const UpgradePlan& plan) {
    std::string text = "package " + Shown(plan.packageFolder) + "\n";
    text += "target " + Shown(plan.targetFolder) + "\n";
    for (const PlanAction& action : plan.actions) {
        text += FormatPlanAction(action) + "\n";
    }
    return text;
}

}  // namespace moravel
