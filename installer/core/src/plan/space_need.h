#pragma once
// What a run writes on the target's volume, against what the volume can still take; and the
// names too long for the system, which refuse a run before it changes anything.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moravel/upgrade_plan.h"

namespace moravel {

struct SpaceNeed {
    std::uint64_t bytes = 0;                  // what the run writes, at its peak
    std::optional<std::uint64_t> free = {};   // none when the system cannot tell
    bool Fits() const { return !free || bytes <= *free; }
};

// The bytes the run of `actions` writes on the target's volume: every file the copy writes (a
// replaced file is renamed aside when `saving`, so it stays allocated; otherwise only the growth
// counts), the protected files installed, and the copies kept of files a later step changes or
// deletes.
SpaceNeed SpaceTheRunNeeds(const std::vector<PlanAction>& actions, const std::string& packageFolder,
                           const std::string& targetFolder, bool saving);

// "space: N bytes to write, M bytes free" ("free space unknown" without a figure), with
// ": not enough" when the volume cannot hold them.
std::string FormatSpaceNeed(const SpaceNeed& need);

// The reason of a blocked name past the system's path limit: "too long (N characters)".
std::string TooLongReason(std::size_t length);

// "PATH: too long (N characters)" for each blocked name of `actions` past the path limit.
std::vector<std::string> TooLongNames(const std::vector<PlanAction>& actions);

}  // namespace moravel
