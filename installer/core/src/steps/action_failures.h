#pragma once
// How the steps of a run name what failed: the system's reason ("Permission denied", "Access is
// denied.") where the system gave one, else what the step found.
#include <string>
#include <string_view>

namespace moravel {

// The steps of a run as its status line names them.
enum class RunStep { Copy, Protected, Toolbar, Registry, Delete, Remember };

// A registry value as one name: root key name, key path and value name, letter case ignored as
// the registry ignores it.
std::string RegistryValueName(std::string_view root, const std::string& key, const std::string& name);

// The system's text of the last failure, or `fallback` when the system recorded none.
std::string SystemReason(std::string_view fallback);

}  // namespace moravel
