/*
 * Prints the plan of a split without carrying it out. The word count is checked first, then the
 * saved or default settings get the one path, and PlanSplit fills a plan from which all lines are
 * printed: programs, remainder, warnings, count. If planning fails, one error line is printed and
 * none of the plan.
 */
#include "list_command.h"

#include "console_lines.h"
#include "platform/command_line_modes.h"
#include "platform/encoding.h"
#include "platform/exit_code.h"
#include "tesslin/engine.h"
#include "tesslin_texts.h"
#include "ui/app.h"

namespace {

// New leaves the switch and shares the final return, so a value outside the enumerators also gets
// a text.
const char* ExistingText(tesslin::PlannedFile::Existing existing) {
    switch (existing) {
    case tesslin::PlannedFile::Existing::New: break;
    case tesslin::PlannedFile::Existing::Same: return "same";
    case tesslin::PlannedFile::Existing::Differs: return "differs";
    }
    return "new";
}

void PrintFile(const std::string& label, const tesslin::PlannedFile& file) {
    PrintLine(label + ": " + std::to_string(file.lines) + " lines, " + std::to_string(file.bytes) + " bytes, " +
              FileNameOf(file.path) + ", " + ExistingText(file.existing));
}

}  // namespace

int RunListCommand(const std::vector<std::string>& words, const std::string& settingsPath) {
    if (words.size() != 1) {
        PrintLine(platform::SwitchSpelling("list") + " takes one FILE");
        return platform::kExitBadUsage;
    }
    tesslin::SplitSettings settings;
    if (!tesslin::LoadSettings(settings, settingsPath)) tesslin::ApplyDefaultSettings(settings);
    settings.inputPath = words.front();
    tesslin::SplitPlan plan;
    if (!tesslin::PlanSplit(settings, plan, tesslin::PlanDetail::CompareExisting)) {
        PrintLine(settings.inputPath + ": " + platform::Utf8ToAnsi(kTextCannotOpen));
        return platform::kExitFailed;
    }
    for (const tesslin::PlannedFile& program : plan.programs) {
        // The blank belongs to the name, so a program without one gets its bare label before the
        // colon.
        PrintFile(tesslin::ProgramLabel(program.number) + (program.name.empty() ? "" : " " + program.name), program);
    }
    PrintFile("remainder", plan.remainder);
    for (const std::string& warning : plan.warnings) PrintLine("warning: " + warning);
    PrintLine(std::to_string(plan.programs.size()) + " programs, " + std::to_string(plan.warnings.size()) +
              " warnings");
    return platform::kExitDone;
}
