#pragma once
// The files of a plan that other programs hold: what the run would replace, rewrite or delete,
// looked at before anything changes. Moravel never closes another program; it names them.
#include <string>
#include <vector>

#include "moravel/upgrade_plan.h"

namespace moravel {

struct HeldFile {
    std::string path;                   // relative to the target folder (active code page)
    std::vector<std::string> programs;  // who holds it, where the system can say (UTF-8)
};

// The plan's files that another program holds, in the plan's order.
std::vector<HeldFile> FindFilesInUse(const UpgradePlan& plan);

// "PATH" or "PATH (PROGRAM, PROGRAM)" (UTF-8, the system's separators).
std::string HeldFileText(const HeldFile& file);

// The message about them: its first line, then the first ten files, then "…" when there are more.
std::string FilesInUseMessage(const std::vector<HeldFile>& files);

}  // namespace moravel
