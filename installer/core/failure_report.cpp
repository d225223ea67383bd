/*
 * Builds the text shown when a run fails. The three line builders turn parts of the run's outcome
 * into UTF-8 "PATH: REASON" lines, or a bare reason for the toolbar, and FailureMessage puts such
 * lines under a heading. Copy failures are worked out by asking FailureReason about the plan's
 * copying actions, while deletions and the toolbar are looked up directly in the failures the run
 * recorded.
 */
#include "failure_report.h"

#include "journal_results.h"
#include "platform/encoding.h"
#include "platform/path.h"

namespace moravel {

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

bool IsCopyAction(PlanActionKind kind) {
    return kind == PlanActionKind::CopyNew || kind == PlanActionKind::CopyReplace || kind == PlanActionKind::CopyFolder ||
           kind == PlanActionKind::ProtectedInstall;
}

}  // namespace

std::string FailureMessage(std::string_view firstLine, const std::vector<std::string>& files,
                           const std::string& journalPath) {
    std::string text(firstLine);
    for (std::size_t i = 0; i < files.size() && i < kMostFailedFiles; ++i) {
        text += '\n';
        text += files[i];
    }
    // With 5 files the list is complete and gets no mark; with 6, the first 5 are shown and the
    // mark stands for the sixth.
    if (files.size() > kMostFailedFiles) text += "\n…";
    if (!journalPath.empty()) text += "\n詳細: " + journalPath;
    return text;
}

std::vector<std::string> CopyFailureLines(const UpgradePlan& plan, const RunOutcome& outcome) {
    std::vector<std::string> lines;
    for (const PlanAction& action : plan.actions) {
        if (!IsCopyAction(action.kind)) continue;
        // A protected file without a reported failure is looked up on disk, so the answer depends
        // on the target folder at the time of this call.
        if (const std::optional<std::string> why = FailureReason(action, plan, outcome)) {
            lines.push_back(Shown(action.path) + ": " + *why);
        }
    }
    return lines;
}

std::vector<std::string> DeletionFailureLines(const RunOutcome& outcome) {
    std::vector<std::string> lines;
    for (const std::string& name : outcome.undeletedFiles) {
        // Looked up by the name as the list wrote it, the same string DeleteListedFile passes to
        // its sink; the form Shown returns may differ and miss the entry.
        const std::string* why = outcome.failures.Find(RunStep::Delete, name);
        lines.push_back(Shown(name) + ": " + (why != nullptr ? *why : std::string("still there")));
    }
    return lines;
}

std::vector<std::string> ToolbarFailureLines(const RunOutcome& outcome) {
    const std::string* why = outcome.failures.Find(RunStep::Toolbar, "");
    if (why == nullptr || why->empty()) return {};
    return {*why};  // names the layout's file already
}

}  // namespace moravel
