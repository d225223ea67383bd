#include "registry_entries.h"

#include <cstdint>

#include "platform/mbstring.h"
#include "platform/path.h"

namespace {

constexpr std::string_view kTargetDirPlaceholder = "[TARGETDIR]";
constexpr const char* kRememberedFolderValue = "DIR";

// A keyword line starts with ':'; the keyword may stand anywhere in it, in any case.
bool IsRegistryEntryStart(const std::string& line) {
    const std::string upper = platform::ToUpper(line);
    return !upper.empty() && upper[0] == ':' && platform::FindString(upper, ":REG_ENTRY") != platform::npos;
}

// Opens the key, or creates it with every missing level; shows the failure message when neither works.
bool OpenOrCreateKey(platform::RegistryKey& key, platform::RootKey root, const std::string& path,
                     MessageSink showMessage) {
    if (key.Open(root, path) || key.Create(root, path)) {
        return true;
    }
    showMessage(kRegistryWriteFailedText, ui::MessageIcon::Error);
    return false;
}

}  // namespace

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

bool ApplyRegistryEntries(const std::string& commandFilePath, const std::string& targetFolder,
                          MessageSink showMessage) {
    platform::TextFile file;
    if (!file.OpenForRead(commandFilePath)) {
        return false;
    }
    // The whole file's entries are stored together: a store kept in files is read and written
    // once, not once per entry.
    platform::RegistryBatch batch;
    std::string line;
    while (file.ReadLine(line)) {
        if (IsRegistryEntryStart(line)) {
            ApplyRegistryEntry(file, targetFolder, showMessage);
        }
    }
    file.Close();
    if (!batch.Commit()) {
        // Every entry written so far is lost with the store; one message says so.
        showMessage(kRegistryWriteFailedText, ui::MessageIcon::Error);
    }
    return true;
}

bool ApplyRegistryEntry(platform::TextFile& file, const std::string& targetFolder, MessageSink showMessage) {
    std::string rootLine;
    std::string keyPath;
    std::string valueName;
    std::string valueText;
    if (!file.ReadLine(rootLine) || !file.ReadLine(keyPath) || !file.ReadLine(valueName) ||
        !file.ReadLine(valueText)) {
        return false;  // cut short by the end of the file: dropped without a message
    }
    platform::RootKey root{};
    platform::RegistryKey key;
    if (!SelectRootKey(rootLine, root)) {
        showMessage(kRegistryWriteFailedText, ui::MessageIcon::Error);
        return false;
    }
    if (!OpenOrCreateKey(key, root, keyPath, showMessage)) {
        return false;
    }
    key.SetString(valueName, ExpandTargetDir(valueText, targetFolder));  // a failing write is not reported
    key.Close();
    return true;
}

bool SaveInstallFolder(const std::string& installKeyPath, const std::string& targetFolder, MessageSink showMessage) {
    platform::RegistryKey key;
    if (!OpenOrCreateKey(key, platform::RootKey::CurrentUser, installKeyPath, showMessage)) {
        return false;
    }
    key.SetString(kRememberedFolderValue, FolderText(targetFolder));
    key.Close();
    return true;
}
