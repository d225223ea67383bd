/*
 * Holds one process-wide pair of names for the registry store; the defaults stand until
 * NameRegistryStore replaces both.
 */
#include "platform/registry.h"

namespace platform {

namespace {

struct StoreName {
    std::string variable = "REGISTRY_DIR";
    std::string programFolder = "registry-store";
};

// Built on first use, so even a call during static initialisation finds the defaults.
StoreName& Name() {
    static StoreName name;
    return name;
}

}  // namespace

void NameRegistryStore(const std::string& environmentVariable, const std::string& programFolder) {
    Name() = {environmentVariable, programFolder};
}

const std::string& RegistryStoreVariable() { return Name().variable; }

const std::string& RegistryStoreProgramFolder() { return Name().programFolder; }

}  // namespace platform
