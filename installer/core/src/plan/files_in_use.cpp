#include "files_in_use.h"

#include <set>

#include "moravel/moravel_texts.h"
#include "platform/encoding.h"
#include "platform/file_in_use.h"
#include "platform/path.h"

namespace moravel {

namespace {

constexpr std::size_t kFilesNamed = 10;

// The toolbar merge rewrites this file of the target.
constexpr char kToolbarLayout[] = "TOOLBARS\\BarInfo.txt";

// Whether the run opens, replaces or deletes the existing target file the action names. A file
// with the package's bytes is rewritten in place by the copy where the copy runs at all.
bool ChangesExistingFile(const PlanAction& action) {
    switch (action.kind) {
    case PlanActionKind::CopyReplace:
    case PlanActionKind::CopySame:
    case PlanActionKind::Delete: return true;
    default: return false;
    }
}

}  // namespace

std::vector<HeldFile> FindFilesInUse(const UpgradePlan& plan) {
    const std::string base = platform::WithTrailingSeparator(plan.targetFolder);
    std::vector<std::string> names;
    std::set<std::string> seen;
    const auto consider = [&](const std::string& relative) {
        const std::string native = platform::NativePath(relative);
        if (seen.insert(native).second) names.push_back(native);
    };
    for (const PlanAction& action : plan.actions) {
        if (ChangesExistingFile(action)) consider(action.path);
        if (action.kind == PlanActionKind::ToolbarAdd) consider(kToolbarLayout);
    }
    std::vector<HeldFile> held;
    for (const std::string& name : names) {
        const std::string path = base + name;
        if (platform::IsHeldByAnotherProgram(path)) held.push_back({name, platform::ProgramsHolding(path)});
    }
    return held;
}

std::string HeldFileText(const HeldFile& file) {
    std::string text = platform::AnsiToUtf8(platform::NativePath(file.path));
    if (file.programs.empty()) return text;
    text += " (";
    for (std::size_t i = 0; i < file.programs.size(); ++i) text += (i == 0 ? "" : ", ") + file.programs[i];
    return text + ")";
}

std::string FilesInUseMessage(const std::vector<HeldFile>& files) {
    std::string text = kTextFilesInUse;
    for (std::size_t i = 0; i < files.size() && i < kFilesNamed; ++i) text += "\n" + HeldFileText(files[i]);
    if (files.size() > kFilesNamed) text += "\n…";
    return text;
}

}  // namespace moravel
