#include "moravel/registry_entries.h"

#include <cstdint>

#include "action_failures.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/system_error.h"

namespace moravel {

namespace {

constexpr std::string_view kTargetDirPlaceholder = "[TARGETDIR]";
constexpr const char* kRememberedFolderValue = "DIR";

// Writes the text; false with the system's reason.
bool WriteString(platform::RegistryKey& key, const std::string& name, const std::string& text, std::string& reason) {
    platform::ClearLastError();
    if (key.SetString(name, text)) {
        return true;
    }
    reason = SystemReason("the value cannot be written");
    return false;
}

}  // namespace

const RootKeyRow* FindRootKeyRow(std::string_view line) {
    for (const RootKeyRow& row : RootKeyTable) {
        if (platform::FindString(line, row.name) != platform::npos) {
            return &row;
        }
    }
    return nullptr;
}

void UseMoravelRegistryStore() { platform::NameRegistryStore("MORAVEL_REGISTRY_DIR", "moravel"); }

bool SelectRootKey(std::string_view line, platform::RootKey& root) {
    const RootKeyRow* row = FindRootKeyRow(line);
    if (row == nullptr) {
        return false;
    }
    root = row->key;
    return true;
}

std::string FolderText(const std::string& targetFolder) { return platform::WithTrailingSeparator(targetFolder); }

std::string ExpandTargetDir(const std::string& valueText, const std::string& targetFolder) {
    const std::size_t at = platform::FindString(valueText, kTargetDirPlaceholder);
    if (at == platform::npos) {
        return valueText;
    }
    return valueText.substr(0, at) + FolderText(targetFolder) + valueText.substr(at + kTargetDirPlaceholder.size());
}

bool ReadRememberedFolder(const std::string& installKeyPath, std::string& folder) {
    platform::RegistryKey key;
    if (!key.Open(platform::RootKey::CurrentUser, installKeyPath)) {
        return false;
    }
    std::uint32_t size = 0;
    if (!key.QueryValueSize(kRememberedFolderValue, size) || size == 0) {
        return false;
    }
    std::string data;
    if (!key.QueryValue(kRememberedFolderValue, data)) {
        return false;
    }
    // The stored text ends at its terminator, whatever type the value was written with.
    folder = data.substr(0, data.find('\0'));
    return true;
}

RegistryWrite WriteRegistryText(std::string_view rootName, const std::string& keyPath, const std::string& valueName,
                                const std::string& value, std::string& reason) {
    platform::RootKey root;
    if (!SelectRootKey(rootName, root)) {
        reason = "no such root key";
        return RegistryWrite::KeyFailed;
    }
    platform::RegistryKey key;
    if (!key.Open(root, keyPath)) {
        platform::ClearLastError();
        if (!key.Create(root, keyPath)) {
            reason = SystemReason("the key cannot be created");
            return RegistryWrite::KeyFailed;
        }
    }
    const bool written = WriteString(key, valueName, value, reason);
    key.Close();
    return written ? RegistryWrite::Written : RegistryWrite::ValueFailed;
}

}  // namespace moravel
