#pragma once
// The preview: the plan of the run that Start would make, printed instead of run. It changes
// nothing at all, not even what opening the package does in the dialog (the empty-folder block).
#include <optional>
#include <string>

namespace moravel {

struct PreviewRequest {
    std::string packageFolder;
    std::optional<std::string> targetFolder;  // "/dir"; else the remembered folder of ":DIR"
    bool operatingSystemIs64Bit = true;
};

struct PreviewResult {
    int exitCode = 0;  // platform::kExitDone with the plan; platform::kExitBadUsage without a target; platform::kExitRefused
    std::string text;  // the plan, or one line saying why there is none (UTF-8)
};

PreviewResult Preview(const PreviewRequest& request);

struct CommandFile;

// What every look at a plan reads first: the command file into `file` and the target folder into
// `target`. The refusal Start would make (or bad usage without a target) instead, when there is
// nothing to plan.
std::optional<PreviewResult> ReadPlanInputs(const PreviewRequest& request, CommandFile& file, std::string& target);

}  // namespace moravel
