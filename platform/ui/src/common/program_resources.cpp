// The running program's resource script, embedded at build time and parsed on first use.
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ui/dialog_template.h"

namespace ui {
namespace {

std::vector<std::pair<const char*, const char*>>& Registered() {
    static std::vector<std::pair<const char*, const char*>> scripts;
    return scripts;
}

ResourceScript Load() {
    ResourceScript all;
    for (const auto& [ids, script] : Registered()) {
        ResourceScript one;
        std::string error;
        if (!ParseResourceScript(ids, script, one, error)) {
            // The script is part of the program: a fault here is a build fault, not a user's.
            std::fprintf(stderr, "resource script: %s\n", error.c_str());
            std::fflush(nullptr);
            std::_Exit(2);
        }
        all.dialogs.merge(one.dialogs);
        all.strings.merge(one.strings);
    }
    return all;
}

}  // namespace

void RegisterEmbeddedResources(const char* idsHeader, const char* script) {
    Registered().emplace_back(idsHeader, script);
}

const ResourceScript& ProgramResources() {
    static const ResourceScript resources = Load();
    return resources;
}

}  // namespace ui
