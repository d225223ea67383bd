#include "moravel/preview.h"

#include "files_in_use.h"
#include "moravel/command_file.h"
#include "moravel/moravel_texts.h"
#include "moravel/package_seal.h"
#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "moravel/registry_entries.h"
#include "saved_generation.h"
#include "space_need.h"
#include "moravel/upgrade_plan.h"
#include "moravel/upgrade_run.h"

namespace moravel {

namespace {

PreviewResult Refusal(int exitCode, const std::string& why) { return {exitCode, why + "\n"}; }

}  // namespace

std::optional<PreviewResult> ReadPlanInputs(const PreviewRequest& request, CommandFile& file, std::string& target) {
    if (!ReadCommandFile(CommandFilePath(request.packageFolder), file)) {
        return Refusal(platform::kExitRefused, kTextNoCommandFile);
    }
    if (!request.operatingSystemIs64Bit && file.x64Package) {
        return Refusal(platform::kExitRefused, kTextOperatingSystemIs32Bit);
    }
    if (request.targetFolder && !request.targetFolder->empty()) {
        target = *request.targetFolder;
    } else if (file.installKeyPath.empty() || !ReadRememberedFolder(file.installKeyPath, target)) {
        return Refusal(platform::kExitBadUsage, file.installKeyPath.empty()
                                          ? "no target folder: give /dir=FOLDER"
                                          : "no target folder: none is remembered yet; give /dir=FOLDER");
    }
    // Start would refuse this folder: so does the preview.
    if (!file.checkFile.empty() && !platform::PathExists(platform::WithTrailingSeparator(target) + file.checkFile)) {
        return Refusal(platform::kExitRefused, kTextNoPreviousVersion);
    }
    if (const std::optional<std::string> damage = DamagedPackageRefusal(request.packageFolder, file)) {
        return Refusal(platform::kExitRefused, *damage);
    }
    return std::nullopt;
}

PreviewResult Preview(const PreviewRequest& request) {
    CommandFile file;
    std::string target;
    if (std::optional<PreviewResult> refusal = ReadPlanInputs(request, file, target)) return *refusal;
    // The next start first puts back a killed run: the preview says so before the plan.
    const std::optional<std::string> waiting = PendingRecoveryTarget();
    const std::string recover = waiting ? "recover " + platform::AnsiToUtf8(platform::NativePath(*waiting)) + "\n" : "";
    const UpgradePlan plan = MakeUpgradePlan(file, request.packageFolder, target);
    // What other programs hold now: Start would ask about these before it changed anything.
    std::string busy;
    for (const HeldFile& held : FindFilesInUse(plan)) busy += "busy " + HeldFileText(held) + "\n";
    // What the run writes, against the target's volume (a run saves what it replaces).
    const std::string space = FormatSpaceNeed(SpaceTheRunNeeds(plan.actions, request.packageFolder, target, true));
    return {platform::kExitDone, recover + FormatUpgradePlan(plan) + busy + space + "\n"};
}

}  // namespace moravel
