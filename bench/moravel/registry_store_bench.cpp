// The floor of the registry benchmark: only the registry step of a run, the ":REG_ENTRY" values of
// a command file written to the registry (on Linux, its store) in one batch, with no plan, journal,
// saving or copy around it.
//   moravel_registry_store_bench COMMAND_FILE TARGET_FOLDER
// Exits 0 when every value was written, 4 otherwise (the failures on standard error).
#include <cstdio>
#include <string>

#include "moravel/command_file.h"
#include "platform/registry.h"
#include "moravel/registry_entries.h"
#include "moravel/upgrade_run.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: moravel_registry_store_bench COMMAND_FILE TARGET_FOLDER\n");
        return platform::kExitBadUsage;
    }
    moravel::UseMoravelRegistryStore();
    moravel::CommandFile file;
    if (!moravel::ReadCommandFile(argv[1], file, moravel::kRegistryReader)) return platform::kExitFailed;
    int failures = 0;
    platform::RegistryBatch batch;
    for (const moravel::RegistryEntryLines& entry : file.registryEntries) {
        const moravel::RootKeyRow* row = moravel::FindRootKeyRow(entry.rootLine);
        std::string reason;
        if (row == nullptr ||
            moravel::WriteRegistryText(row->name, entry.keyPath, entry.valueName,
                                       moravel::ExpandTargetDir(entry.valueText, argv[2]),
                                       reason) != moravel::RegistryWrite::Written) {
            std::fprintf(stderr, "not written: %s\n", reason.c_str());
            ++failures;
        }
    }
    if (!batch.Commit()) ++failures;
    return failures == 0 ? platform::kExitDone : platform::kExitFailed;
}
