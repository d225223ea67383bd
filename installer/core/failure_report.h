#pragma once
// The error messages that end a failed run say more than their first line: the first files that
// failed, each with the reason the journal gives, and where the journal is.
#include <string>
#include <string_view>
#include <vector>

#include "upgrade_plan.h"
#include "upgrade_run.h"

namespace moravel {

// How many files a message names before it ends their list with "…".
inline constexpr std::size_t kMostFailedFiles = 5;

// `firstLine`, then at most kMostFailedFiles of `files` ("PATH: REASON", UTF-8) and "…" when there
// were more, then "詳細: " and `journalPath` (UTF-8) unless it is empty (no journal was written).
std::string FailureMessage(std::string_view firstLine, const std::vector<std::string>& files,
                           const std::string& journalPath);

// "PATH: REASON" for each file of the copy and each protected file that failed, in the plan's
// order, PATH relative to the target as the journal writes it.
std::vector<std::string> CopyFailureLines(const UpgradePlan& plan, const RunOutcome& outcome);

// The same for the files of the deletion list that stayed, in the run's order.
std::vector<std::string> DeletionFailureLines(const RunOutcome& outcome);

// The toolbar layout's file with the reason its step gave, when it gave one.
std::vector<std::string> ToolbarFailureLines(const RunOutcome& outcome);

}  // namespace moravel
