/*
 * Keeps one reason per step and name for a run. Steps report through a sink or Add, and Find looks
 * the reason up later; both build the key the same way, so differently spelled names still meet.
 */
#include "action_failures.h"

#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/system_error.h"

namespace moravel {

namespace {

// Files are named as the file system compares names: without regard to case where '\' separates.
std::string FileKey(const std::string& relative) {
    std::string key = platform::NativePath(relative);
    if (platform::PathSeparator() == '\\') platform::MakeUpper(key);
    return key;
}

std::string Key(RunStep step, const std::string& name) {
    const bool file = step == RunStep::Copy || step == RunStep::Protected || step == RunStep::Delete;
    return file ? FileKey(name) : name;
}

}  // namespace

void ActionFailures::Add(RunStep step, const std::string& name, const std::string& reason) {
    // emplace leaves an existing entry alone, which is what keeps the first reason.
    reasons_.emplace(std::make_pair(step, Key(step, name)), reason);
}

const std::string* ActionFailures::Find(RunStep step, const std::string& name) const {
    const auto found = reasons_.find(std::make_pair(step, Key(step, name)));
    return found == reasons_.end() ? nullptr : &found->second;
}

FailureSink ActionFailures::SinkFor(RunStep step) {
    // The sink holds a bare pointer to this object and must not outlive it.
    return [this, step](const std::string& name, const std::string& reason) { Add(step, name, reason); };
}

std::string RegistryValueName(std::string_view root, const std::string& key, const std::string& name) {
    // "HKCU", "Soft\App" and "Dir" give "HKCU\nSOFT\APP\nDIR"; the root is taken as spelled.
    return std::string(root) + "\n" + platform::ToUpper(key) + "\n" + platform::ToUpper(name);
}

std::string SystemReason(std::string_view fallback) {
    std::string text = platform::LastErrorText();
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace moravel
