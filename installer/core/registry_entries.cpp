#include "registry_entries.h"

#include <cstdint>

#include "platform/mbstring.h"
#include "platform/path.h"

namespace moravel {

namespace {

constexpr std::string_view kTargetDirPlaceholder = "[TARGETDIR]";
constexpr const char* kRememberedFolderValue = "DIR";

// Opens the key, or creates it with every missing level; shows the failure message when neither works.
bool OpenOrCreateKey(platform::RegistryKey& key, platform::RootKey root, const std::string& path,
                     const MessageSink& showMessage) {
    if (key.Open(root, path) || key.Create(root, path)) {
        return true;
    }
    showMessage(kRegistryWriteFailedText, MessageKind::Error);
    return false;
}

}  // namespace

void UseMoravelRegistryStore() { platform::NameRegistryStore("MORAVEL_REGISTRY_DIR", "moravel"); }

bool SelectRootKey(std::string_view line, platform::RootKey& root) {
    for (const RootKeyRow& row : RootKeyTable) {
        if (platform::FindString(line, row.name) != platform::npos) {
            root = row.key;
            return true;
        }
    }
    return false;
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

void ApplyRegistryEntries(const CommandFile& file, const std::string& targetFolder, const MessageSink& showMessage) {
    // The whole file's entries are stored together: a store kept in files is read and written
    // once, not once per entry.
    platform::RegistryBatch batch;
    for (const RegistryEntryLines& entry : file.registryEntries) {
        ApplyRegistryEntry(entry, targetFolder, showMessage);
    }
    if (!batch.Commit()) {
        // Every entry written so far is lost with the store; one message says so.
        showMessage(kRegistryWriteFailedText, MessageKind::Error);
    }
}

bool ApplyRegistryEntries(const std::string& commandFilePath, const std::string& targetFolder,
                          const MessageSink& showMessage) {
    CommandFile file;
    if (!ReadCommandFile(commandFilePath, file, kRegistryReader)) {
        return false;
    }
    ApplyRegistryEntries(file, targetFolder, showMessage);
    return true;
}

bool ApplyRegistryEntry(const RegistryEntryLines& entry, const std::string& targetFolder,
                        const MessageSink& showMessage) {
    platform::RootKey root{};
    platform::RegistryKey key;
    if (!SelectRootKey(entry.rootLine, root)) {
        showMessage(kRegistryWriteFailedText, MessageKind::Error);
        return false;
    }
    if (!OpenOrCreateKey(key, root, entry.keyPath, showMessage)) {
        return false;
    }
    key.SetString(entry.valueName, ExpandTargetDir(entry.valueText, targetFolder));  // a failing write is not reported
    key.Close();
    return true;
}

bool SaveInstallFolder(const std::string& installKeyPath, const std::string& targetFolder,
                       const MessageSink& showMessage) {
    platform::RegistryKey key;
    if (!OpenOrCreateKey(key, platform::RootKey::CurrentUser, installKeyPath, showMessage)) {
        return false;
    }
    key.SetString(kRememberedFolderValue, FolderText(targetFolder));
    key.Close();
    return true;
}

}  // namespace moravel
