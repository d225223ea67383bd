#pragma once
// The error messages that end a failed run say more than their first line: the first files that
// failed, each with the reason the journal gives, and where the journal is.
#include <string>
#include <string_view>
#include <vector>

#include "executor.h"

namespace moravel {

// How many files a message names before it ends their list with "…".
inline constexpr std::size_t kMostFailedFiles = 5;

// `firstLine`, then at most kMostFailedFiles of `files` ("PATH: REASON", UTF-8) and "…" when there
// were more, then "詳細: " and `journalPath` (UTF-8) unless it is empty (no journal was written).
std::string FailureMessage(std::string_view firstLine, const std::vector<std::string>& files,
                           const std::string& journalPath);

// "PATH: REASON" for each action of `phase` that failed, in the run's order, PATH relative to the
// target as the journal writes it (none for an action that names no file).
std::vector<std::string> FailureLines(const RunRecord& record, PlanPhase phase);

// The same for the main copy and the protected files, with what the copy left different on
// names the plan did not hold.
std::vector<std::string> CopyFailureLines(const RunRecord& record);

}  // namespace moravel
