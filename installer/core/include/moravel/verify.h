#pragma once
// The check of an installed folder: is it as the package leaves it? It plans the run that Start
// would make and changes nothing; every action of that plan that would change something is a
// difference.
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "moravel/preview.h"
#include "moravel/upgrade_plan.h"

namespace moravel {

// One line per difference (UTF-8, no line ends), in the order of the plan: files of the package
// missing or with other bytes, protected files missing, listed files present, toolbar entries
// missing, registry values holding another text, and names the run would block or fail on.
std::vector<std::string> InstalledDifferences(const UpgradePlan& plan, const CommandFile& file);

// Exit code platform::kExitDone when the folder is as the package leaves it, platform::kExitFailed
// with its differences; the preview's refusals otherwise. The text: the differences, one a line.
PreviewResult VerifyInstalledFolder(const PreviewRequest& request);

}  // namespace moravel
