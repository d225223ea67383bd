// The running program's compiled resources, embedded at build time and read on first use.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/program_resources.h"
#include "ui/dialog_template.h"

namespace ui {
namespace {

std::vector<std::span<const std::uint8_t>>& Registered() {
    static std::vector<std::span<const std::uint8_t>> files;
    return files;
}

ResourceScript Load() {
    ResourceScript all;
    for (const auto& file : EmbeddedResourceFiles()) {
        ResourceScript one;
        std::string error;
        if (!ReadCompiledResources(file, one, error)) {
            // The resources are part of the program: a fault here is a build fault, not a user's.
            std::fprintf(stderr, "compiled resources: %s\n", error.c_str());
            std::fflush(nullptr);
            std::_Exit(2);
        }
        all.dialogs.merge(one.dialogs);
        all.strings.merge(one.strings);
    }
    return all;
}

}  // namespace

const std::vector<std::span<const std::uint8_t>>& EmbeddedResourceFiles() { return Registered(); }

void RegisterEmbeddedResources(const std::uint8_t* resFile, std::size_t size) {
    Registered().emplace_back(resFile, size);
}

const ResourceScript& ProgramResources() {
    static const ResourceScript resources = Load();
    return resources;
}

}  // namespace ui
