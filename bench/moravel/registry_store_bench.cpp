// The floor of the registry benchmark: only the registry step of a run, the ":REG_ENTRY" values of
// a command file written to the registry (on Linux, its store) in one batch, with no plan, journal,
// saving or copy around it.
//   moravel_registry_store_bench COMMAND_FILE TARGET_FOLDER
// Exits 0 when every value was written, 4 otherwise (the failures on standard error).
#include <cstdio>
#include <string>
#include <string_view>

#include "registry_entries.h"
#include "upgrade_run.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: moravel_registry_store_bench COMMAND_FILE TARGET_FOLDER\n");
        return moravel::kExitBadUsage;
    }
    moravel::UseMoravelRegistryStore();
    int failures = 0;
    const bool read = moravel::ApplyRegistryEntries(
        argv[1], argv[2], [&](std::string_view text, moravel::MessageKind) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
            ++failures;
        });
    return read && failures == 0 ? moravel::kExitDone : moravel::kExitFailed;
}
