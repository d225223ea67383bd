#pragma once
// Why the actions of a run failed, as the steps that took them report it: the system's reason
// ("Permission denied", "Access is denied.") where the system gave one, else what the step found.
// The journal writes these; judging from the target afterwards is only its fallback.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace moravel {

enum class RunStep { Copy, Protected, Toolbar, Registry, Delete, Remember };

// How a step reports one failed action: `name` is a file relative to the target folder (the
// copy, the protected files, the deletion list), a value as RegistryValueName gives it, or empty
// for the toolbar layout and the remembered folder.
using FailureSink = std::function<void(const std::string& name, const std::string& reason)>;

class ActionFailures {
public:
    // The first reason given for an action stays.
    void Add(RunStep step, const std::string& name, const std::string& reason);
    // Nullptr when the step reported nothing for `name`.
    const std::string* Find(RunStep step, const std::string& name) const;
    // A sink that adds what `step` reports.
    FailureSink SinkFor(RunStep step);

private:
    std::map<std::pair<RunStep, std::string>, std::string> reasons_;
};

// A registry value as ActionFailures names it: root key name, key path and value name, letter
// case ignored as the registry ignores it.
std::string RegistryValueName(std::string_view root, const std::string& key, const std::string& name);

// The system's text of the last failure, or `fallback` when the system recorded none.
std::string SystemReason(std::string_view fallback);

}  // namespace moravel
