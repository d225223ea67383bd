#pragma once
// The status line of a running upgrade: the step and, where the step knows it, how many of its
// files are done. A new step reaches the interaction at once, a new count at most every 100 ms,
// so that thousands of files cost the run no drawing.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "action_failures.h"
#include "platform/process.h"
#include "moravel/upgrade_interaction.h"

namespace moravel {

// "1,234,567": the digits in groups of three.
std::string GroupedDigits(std::size_t value);

// The line of a step ("コピー中…"), and with a count ("コピー中… 1,234 / 5,000").
std::string ProgressText(RunStep step);
std::string ProgressText(RunStep step, std::size_t done, std::size_t total);

// The files and links below `folder` as the main copy goes through them: a link to a folder is
// one, not followed.
std::size_t CountCopiedFiles(const std::string& folder);

class RunProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kInterval{100};

    explicit RunProgress(UpgradeInteraction& interaction, Clock clock = std::chrono::steady_clock::now);

    // A step begins: its line without a count, shown at once.
    void Step(RunStep step);
    // `done` of the step's `total` files: shown when the last line is kInterval old.
    void Count(std::size_t done, std::size_t total);
    // The last line again, so that the window answers while a wait without a count goes on.
    void KeepAlive();
    // For a Process::Wait of the step: keeps the window alive; where the copy engine counts, the
    // count against `total` (asked once, when the first count is shown; without it, no count).
    platform::WhileWaiting WhileWaiting(std::function<std::size_t()> total = {});

private:
    bool Due() const;
    void Show(std::string text);

    UpgradeInteraction& interaction_;
    Clock clock_;
    RunStep step_ = RunStep::Copy;
    std::string shown_;
    std::chrono::steady_clock::time_point shownAt_{};
};

}  // namespace moravel
