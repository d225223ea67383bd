/*
 * Turns one package check into a printed report and an exit code.
 */
#include "check_command.h"

#include "moravel/module_folder.h"
#include "moravel/package_check.h"
#include "platform/console.h"
#include "platform/exit_code.h"
#include "ui/app.h"

namespace moravel {

int RunCheckCommand() {
    const PackageCheckResult result = CheckPackage(ModuleFolder());
    platform::WriteConsoleText(FormatCheckReport(result));
    // Tested before the findings, so a missing command file yields kExitRefused whatever findings
    // holds.
    if (!result.commandFileFound) return platform::kExitRefused;
    return result.findings.empty() ? platform::kExitDone : platform::kExitFailed;
}

}  // namespace moravel
