/*
 * Turns a run's record into the text of its closing error message: two builders collect reasons
 * from failed actions and copy differences, and FailureMessage sets such a list under a first
 * line, cut to the limit.
 */
#include "failure_report.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/path.h"

namespace moravel {

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

}  // namespace

std::string FailureMessage(std::string_view firstLine, const std::vector<std::string>& files,
                           const std::string& journalPath) {
    std::string text(firstLine);
    for (std::size_t i = 0; i < files.size() && i < kMostFailedFiles; ++i) {
        text += '\n';
        text += files[i];
    }
    // With seven files the loop stops after five and the ellipsis follows; with exactly five there
    // is none.
    if (files.size() > kMostFailedFiles) text += "\n…";
    if (!journalPath.empty()) text += "\n詳細: " + journalPath;
    return text;
}

std::vector<std::string> FailureLines(const RunRecord& record, PlanPhase phase) {
    std::vector<std::string> lines;
    for (const PlanAction& action : record.plan.actions) {
        // An action skipped without failing the run has an empty failure and so gives no line
        // here.
        if (action.phase != phase || action.failure.empty()) continue;
        // The toolbar's lines fail together, with the layout named in their reason.
        std::string line = action.path.empty() || (phase == PlanPhase::Toolbar && action.kind != PlanActionKind::Skip)
                               ? action.failure
                               : Shown(action.path) + ": " + action.failure;
        // Toolbar actions that share one reason give a single line, and the order of first
        // appearance is kept.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> CopyFailureLines(const RunRecord& record) {
    std::vector<std::string> lines = FailureLines(record, PlanPhase::Copy);
    for (const CopyDifference& difference : record.unplanned) {
        // The entry made for a bad exit code alone has an empty path, so its reason stands by
        // itself.
        lines.push_back(difference.path.empty() ? difference.reason
                                                : Shown(difference.path) + ": " + DifferenceText(difference));
    }
    for (std::string& line : FailureLines(record, PlanPhase::Protected)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace moravel
