#include "verify_command.h"

#include "moravel/module_folder.h"
#include "moravel/verify.h"
#include "platform/console.h"
#include "platform/file_system.h"

int RunVerifyCommand(const platform::CommandLineChoice& command) {
    // No run lock: the check writes nothing, not even the lock's file.
    const moravel::PreviewResult result = moravel::VerifyInstalledFolder(
        {moravel::ModuleFolder(), command.Value("dir"), platform::IsOperatingSystem64Bit()});
    platform::WriteConsoleText(result.text);
    return result.exitCode;
}
