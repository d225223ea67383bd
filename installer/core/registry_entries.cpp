#include "registry_entries.h"

#include <cstdint>

#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/system_error.h"

namespace moravel {

namespace {

constexpr std::string_view kTargetDirPlaceholder = "[TARGETDIR]";
constexpr const char* kRememberedFolderValue = "DIR";

// Opens the key, or creates it with every missing level; shows the failure message when neither works.
// `reason` receives the system's words for a key that cannot be had.
bool OpenOrCreateKey(platform::RegistryKey& key, platform::RootKey root, const std::string& path,
                     const MessageSink& showMessage, std::string& reason) {
    if (key.Open(root, path)) {
        return true;
    }
    platform::ClearLastError();
    if (key.Create(root, path)) {
        return true;
    }
    reason = SystemReason("the key cannot be created");
    showMessage(kRegistryWriteFailedText, MessageKind::Error);
    return false;
}

// The row of the first root key name found in `line`; nullptr for none.
const RootKeyRow* FindRootKeyRow(std::string_view line) {
    for (const RootKeyRow& row : RootKeyTable) {
        if (platform::FindString(line, row.name) != platform::npos) {
            return &row;
        }
    }
    return nullptr;
}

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

void ApplyRegistryEntries(const CommandFile& file, const std::string& targetFolder, const MessageSink& showMessage,
                          const FailureSink& failed) {
    // The whole file's entries are stored together: a store kept in files is read and written
    // once, not once per entry.
    platform::RegistryBatch batch;
    std::vector<std::string> written;  // values that the commit stores, or loses
    for (const RegistryEntryLines& entry : file.registryEntries) {
        bool wrote = true;
        ApplyRegistryEntry(entry, targetFolder, showMessage, [&](const std::string& name, const std::string& reason) {
            wrote = false;
            if (failed) failed(name, reason);
        });
        const RootKeyRow* row = FindRootKeyRow(entry.rootLine);
        if (wrote && row != nullptr) {
            written.push_back(RegistryValueName(row->name, entry.keyPath, entry.valueName));
        }
    }
    platform::ClearLastError();
    if (!batch.Commit()) {
        // Every entry written so far is lost with the store; one message says so.
        const std::string reason = SystemReason("the registry cannot be stored");
        showMessage(kRegistryWriteFailedText, MessageKind::Error);
        for (const std::string& name : written) {
            if (failed) failed(name, reason);
        }
    }
}

bool ApplyRegistryEntries(const std::string& commandFilePath, const std::string& targetFolder,
                          const MessageSink& showMessage, const FailureSink& failed) {
    CommandFile file;
    if (!ReadCommandFile(commandFilePath, file, kRegistryReader)) {
        return false;
    }
    ApplyRegistryEntries(file, targetFolder, showMessage, failed);
    return true;
}

bool ApplyRegistryEntry(const RegistryEntryLines& entry, const std::string& targetFolder,
                        const MessageSink& showMessage, const FailureSink& failed) {
    platform::RegistryKey key;
    const RootKeyRow* row = FindRootKeyRow(entry.rootLine);
    if (row == nullptr) {
        showMessage(kRegistryWriteFailedText, MessageKind::Error);
        return false;
    }
    const std::string name = RegistryValueName(row->name, entry.keyPath, entry.valueName);
    std::string reason;
    if (!OpenOrCreateKey(key, row->key, entry.keyPath, showMessage, reason)) {
        if (failed) failed(name, reason);
        return false;
    }
    // A failing write shows no message (as ever), but the journal says why.
    if (!WriteString(key, entry.valueName, ExpandTargetDir(entry.valueText, targetFolder), reason) && failed) {
        failed(name, reason);
    }
    key.Close();
    return true;
}

bool SaveInstallFolder(const std::string& installKeyPath, const std::string& targetFolder,
                       const MessageSink& showMessage, const FailureSink& failed) {
    platform::RegistryKey key;
    std::string reason;
    if (!OpenOrCreateKey(key, platform::RootKey::CurrentUser, installKeyPath, showMessage, reason)) {
        if (failed) failed("", reason);
        return false;
    }
    if (!WriteString(key, kRememberedFolderValue, FolderText(targetFolder), reason) && failed) {
        failed("", reason);
    }
    key.Close();
    return true;
}

}  // namespace moravel
