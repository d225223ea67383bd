#pragma once
// Files held by other programs, and the brief holds of virus scanners and indexers.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Whether another program holds `path` so that an exclusive open of ours would fail: Windows: an
// open without sharing fails with a sharing violation; Linux: another open file description holds
// the locks our exclusive opens take (flock or an OFD record lock). False when nothing of that
// name exists or it cannot be opened at all for another reason (that is no hold).
bool IsHeldByAnotherProgram(const std::string& path);

// The programs that hold `path`, by their application names (UTF-8), where the system can say:
// Windows asks the Restart Manager (none where it does not answer); Linux names the processes
// with the file open, by their command names. Empty when none is known.
std::vector<std::string> ProgramsHolding(const std::string& path);

// Whether the last failed call of this thread failed because another program held the file for
// the moment: Windows: a sharing, lock or access violation; Linux: a held lock (EWOULDBLOCK,
// EAGAIN, EBUSY) or an access denial.
bool LastFailureIsBriefHold();

// How long one file's retries wait in all, and how many there are at most.
inline constexpr int kBriefHoldRetries = 8;
inline constexpr int kBriefHoldTotalMilliseconds = 2000;

// Called before each retry, with its number (1 for the first) and the system's words for why the
// attempt before failed.
using RetryNote = std::function<void(int retry, const std::string& why)>;

// Runs `attempt` until it succeeds; while it fails and LastFailureIsBriefHold, tries again after a
// growing pause, at most kBriefHoldRetries times and about kBriefHoldTotalMilliseconds in all.
// `note` (when set) hears of each retry. The last attempt's result; its failure stays the
// thread's last error.
bool RetryBriefHolds(const std::function<bool()>& attempt, const RetryNote& note);

// ReplaceFile, Unlink and an exclusive open check of file_system.h that retry brief holds. On
// Linux, where a rename or a deletion takes no notice of locks, a file another program holds
// (IsHeldByAnotherProgram) is refused as Windows refuses it, so that a run treats it alike.
bool ReplaceFileRetrying(const std::string& from, const std::string& to, const RetryNote& note);
bool UnlinkRetrying(const std::string& path, const RetryNote& note);

}  // namespace platform
