/*
 * Seals the package in the program's own folder, prints the report and passes on the exit code.
 */
#include "seal_command.h"

#include "moravel/module_folder.h"
#include "moravel/package_seal.h"
#include "platform/console.h"

namespace moravel {

int RunSealCommand() {
    const SealOutcome outcome = SealPackage(ModuleFolder());
    platform::WriteConsoleText(outcome.report);
    return outcome.exitCode;
}

}  // namespace moravel
