#pragma once
// What the planner asks of names and of the registry, shared with what compares a folder with
// the plan.
#include <optional>
#include <string>

#include "moravel/upgrade_plan.h"
#include "platform/registry.h"

namespace moravel {

// Names compare as the file system compares them: without regard to case where '\' separates.
std::string NameKey(const std::string& relative);

// A registry value as it is stored, type and bytes; none when the key or the value is missing.
std::optional<platform::RegistryValue> StoredValue(platform::RootKey root, const std::string& keyPath,
                                                   const std::string& name);

// What the run stores for a text: a string value with its terminator.
platform::RegistryValue WrittenString(const std::string& text);

// The value a Registry or Remember action writes, as its text names it: "ROOT\KEY NAME", "@" for
// the default value (UTF-8).
std::string RegistryName(const PlanAction& action);

}  // namespace moravel
