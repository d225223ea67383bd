#include "run_progress.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "moravel/moravel_texts.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace moravel {

std::string GroupedDigits(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string ProgressText(RunStep step) {
    switch (step) {
        case RunStep::Copy: return kTextCopying;
        case RunStep::Protected: return kTextProtectedFiles;
        case RunStep::Toolbar: return kTextUpdatingToolbar;
        case RunStep::Registry:
        case RunStep::Remember: return kTextWritingRegistry;
        case RunStep::Delete: return kTextDeletingFiles;
    }
    return {};
}

std::string ProgressText(RunStep step, std::size_t done, std::size_t total) {
    // A count past the total (the package grew during the copy) is never shown as more than all.
    return ProgressText(step) + " " + GroupedDigits(done) + " / " + GroupedDigits(std::max(done, total));
}

std::size_t CountCopiedFiles(const std::string& folder) {
    const std::string base = platform::WithTrailingSeparator(folder);
    std::size_t count = 0;
    for (const platform::FindEntry& entry : platform::FolderEntries(base)) {
        if (entry.isDirectory && !platform::IsLink(base + entry.name)) {
            count += CountCopiedFiles(base + entry.name);
        } else {
            ++count;
        }
    }
    return count;
}

RunProgress::RunProgress(UpgradeInteraction& interaction, Clock clock)
    : interaction_(interaction), clock_(std::move(clock)) {}

void RunProgress::Step(RunStep step) {
    step_ = step;
    Show(ProgressText(step));
}

void RunProgress::Count(std::size_t done, std::size_t total) {
    if (Due()) Show(ProgressText(step_, done, total));
}

void RunProgress::KeepAlive() { interaction_.ShowProgress(shown_); }

platform::WhileWaiting RunProgress::WhileWaiting(std::function<std::size_t()> total) {
    auto counted = std::make_shared<std::optional<std::size_t>>();
    return [this, total = std::move(total), counted](const platform::WaitProgress& progress) {
        if (!progress.counted || !total) {
            KeepAlive();
            return;
        }
        if (!Due()) return;  // the engine calls after every file: most of them pass unseen
        if (!*counted) *counted = total();
        Count(progress.filesDone, **counted);
    };
}

bool RunProgress::Due() const { return clock_() - shownAt_ >= kInterval; }

void RunProgress::Show(std::string text) {
    shown_ = std::move(text);
    shownAt_ = clock_();
    interaction_.ShowProgress(shown_);
}

}  // namespace moravel
