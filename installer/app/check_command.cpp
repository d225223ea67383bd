/*
 * The report is printed before the exit code is chosen, so a missing command file still gets its
 * report before the refusal.
 */
#include "check_command.h"

#include "module_folder.h"
#include "package_check.h"
#include "platform/console.h"
#include "ui/app.h"

namespace moravel {

int RunCheckCommand() {
    const PackageCheckResult result = CheckPackage(ModuleFolder());
    platform::WriteConsoleText(FormatCheckReport(result));
    if (!result.commandFileFound) return ui::kExitRefused;
    return result.findings.empty() ? ui::kExitDone : ui::kExitFailed;
}

}  // namespace moravel
