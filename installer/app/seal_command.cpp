#include "seal_command.h"

#include "module_folder.h"
#include "package_seal.h"
#include "platform/console.h"

namespace moravel {

int RunSealCommand() {
    const SealOutcome outcome = SealPackage(ModuleFolder());
    platform::WriteConsoleText(outcome.report);
    return outcome.exitCode;
}

}  // namespace moravel
