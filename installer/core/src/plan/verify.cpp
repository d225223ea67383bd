#include "moravel/verify.h"

#include <map>
#include <optional>
#include <set>

#include "action_failures.h"
#include "moravel/registry_entries.h"
#include "plan_queries.h"
#include "platform/encoding.h"
#include "platform/exit_code.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "registry_value_text.h"
#include "saved_generation.h"
#include "toolbar_layout.h"

namespace moravel {

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

bool IsCopyOfFile(PlanActionKind kind) {
    return kind == PlanActionKind::CopyNew || kind == PlanActionKind::CopyReplace || kind == PlanActionKind::CopySame;
}

// What the folder must hold once a run has left it, beyond what each action says on its own.
class Expectations {
public:
    Expectations(const UpgradePlan& plan, const CommandFile& file)
        : base_(platform::WithTrailingSeparator(plan.targetFolder)),
          layout_(NameKey(platform::NativePath("TOOLBARS\\BarInfo.txt"))) {
        for (std::size_t i = 0; i < plan.actions.size(); ++i) {
            const PlanAction& action = plan.actions[i];
            if (action.kind == PlanActionKind::Delete || action.kind == PlanActionKind::DeleteMissing) {
                deleted_.insert(NameKey(action.path));
            } else if (action.kind == PlanActionKind::Registry) {
                lastWrite_[RegistryValueName(action.root, action.key, action.name)] = i;
            }
        }
        if (file.toolbarUpdate) PlanMergedLayout(plan);
    }

    // A file the deletion list removes after the copy brought it: absent is as the run leaves it.
    bool DeletedLater(const std::string& relative) const { return deleted_.count(NameKey(relative)) != 0; }

    bool IsMergedLayout(const std::string& relative) const { return mergedLayout_ && NameKey(relative) == layout_; }

    // Toolbar lines the planner finds missing in the package's own layout: the run merges them
    // into the copy it brings, so the installed layout is checked as a whole instead.
    bool LayoutMergedFromPackage() const { return mergedLayout_.has_value(); }

    // The package's layout with the missing entries appended, line by line as the merge writes it.
    bool InstalledLayoutIsMerged(const std::string& relative) const {
        std::vector<std::string> lines;
        return ReadLayoutLines(base_ + relative, lines) && lines == *mergedLayout_;
    }

    // Only the last line writing a value decides what the value holds after the run.
    bool IsLastWrite(const PlanAction& action, std::size_t index) const {
        const auto last = lastWrite_.find(RegistryValueName(action.root, action.key, action.name));
        return last != lastWrite_.end() && last->second == index;
    }

    bool Present(const std::string& relative) const {
        return platform::PathExists(base_ + relative) || platform::IsLink(base_ + relative);
    }

    bool IsLinkThere(const std::string& relative) const { return platform::IsLink(base_ + relative); }

private:
    void PlanMergedLayout(const UpgradePlan& plan) {
        for (const PlanAction& action : plan.actions) {
            if (!IsCopyOfFile(action.kind) || NameKey(action.path) != layout_ || DeletedLater(action.path)) continue;
            const char sep = platform::PathSeparator();
            std::vector<std::string> lines;
            if (!ReadLayoutLines(plan.packageFolder + sep + "files" + sep + action.path, lines)) return;
            if (AppendMissingToolbarLines(lines) > 0) mergedLayout_ = std::move(lines);
            return;
        }
    }

    const std::string base_;
    const std::string layout_;
    std::set<std::string> deleted_;
    std::map<std::string, std::size_t> lastWrite_;
    std::optional<std::vector<std::string>> mergedLayout_;
};

// The registry value as the store holds it, when it is not the text the action writes.
std::optional<std::string> RegistryDifference(const PlanAction& action) {
    const RootKeyRow* row = FindRootKeyRow(action.root);
    if (row == nullptr) return std::nullopt;  // the planner names table rows only
    const std::optional<platform::RegistryValue> stored = StoredValue(row->key, action.key, action.name);
    if (stored == WrittenString(action.value)) return std::nullopt;
    const std::string holds =
        stored ? "holds " + platform::AnsiToUtf8(RegistryValueText(*stored)) : std::string("missing");
    return "registry " + RegistryName(action) + " = " + platform::AnsiToUtf8(action.value) + " (" + holds + ")";
}

}  // namespace

std::vector<std::string> InstalledDifferences(const UpgradePlan& plan, const CommandFile& file) {
    const Expectations expect(plan, file);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < plan.actions.size(); ++i) {
        const PlanAction& action = plan.actions[i];
        const std::string shown = Shown(action.path);
        switch (action.kind) {
        case PlanActionKind::EmptyFolder:  // acts on the package, not on the folder
        case PlanActionKind::CopySame:
        case PlanActionKind::ProtectedKeep:
        case PlanActionKind::DeleteMissing:
        case PlanActionKind::Remember:  // which folder is remembered says nothing of this one
            break;
        case PlanActionKind::CopyNew:
        case PlanActionKind::ProtectedInstall:
            if (!expect.DeletedLater(action.path)) lines.push_back("missing " + shown);
            break;
        case PlanActionKind::CopyFolder: lines.push_back("missing folder " + shown); break;
        case PlanActionKind::CopyReplace:
            if (expect.DeletedLater(action.path)) break;
            if (expect.IsLinkThere(action.path)) {
                lines.push_back("differs " + shown + ": a link where the package has a file");
            } else if (!expect.IsMergedLayout(action.path)) {
                lines.push_back("differs " + shown + ": bytes");
            }
            break;
        case PlanActionKind::ToolbarAdd:
            if (!expect.LayoutMergedFromPackage()) lines.push_back("toolbar missing " + action.path);
            break;
        case PlanActionKind::Registry:
            if (!expect.IsLastWrite(action, i)) break;
            if (const std::optional<std::string> difference = RegistryDifference(action)) lines.push_back(*difference);
            break;
        case PlanActionKind::Delete:
            // Planned also for a file the copy would bring: only one that is there is a difference.
            if (expect.Present(action.path)) lines.push_back("present " + shown + " (the deletion list removes it)");
            break;
        case PlanActionKind::Skip:
            // A name the run passes over and fails on: the run cannot leave the folder as it should.
            if (action.failsRun) lines.push_back(FormatPlanAction(action));
            break;
        case PlanActionKind::Blocked: lines.push_back(FormatPlanAction(action)); break;
        }
        // The merged layout the package brings: planned as a copy (same or replace) of its own bytes.
        if (IsCopyOfFile(action.kind) && action.kind != PlanActionKind::CopyNew && expect.IsMergedLayout(action.path) &&
            !expect.IsLinkThere(action.path) && !expect.InstalledLayoutIsMerged(action.path)) {
            lines.push_back("differs " + shown + ": lines (the package's layout with the toolbar entries)");
        }
    }
    return lines;
}

PreviewResult VerifyInstalledFolder(const PreviewRequest& request) {
    CommandFile file;
    std::string target;
    if (std::optional<PreviewResult> refusal = ReadPlanInputs(request, file, target)) return *refusal;
    const UpgradePlan plan = MakeUpgradePlan(file, request.packageFolder, target);
    std::vector<std::string> differences = InstalledDifferences(plan, file);
    // A run cut short here is put back by the next start, whatever the folder holds now.
    const std::optional<std::string> waiting = PendingRecoveryTarget();
    const auto folderKey = [](const std::string& folder) { return NameKey(platform::WithTrailingSeparator(folder)); };
    if (waiting && folderKey(*waiting) == folderKey(target)) {
        differences.insert(differences.begin(),
                           "recover " + Shown(*waiting) + ": the next start puts back a run cut short");
    }
    PreviewResult result{differences.empty() ? platform::kExitDone : platform::kExitFailed, {}};
    for (const std::string& line : differences) result.text += line + "\n";
    return result;
}

}  // namespace moravel
